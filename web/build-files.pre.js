// Each file's SHA-256, written by the build after the link (web/tools/StampServiceWorker.py).
Module["tarvikFiles"] = "@TARVIK_FILES@";
