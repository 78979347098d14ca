# Run as a test in place of a layer whose tool is missing: fails with MESSAGE.
message(FATAL_ERROR "${MESSAGE}")
