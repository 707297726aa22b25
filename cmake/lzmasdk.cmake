# The LZMA SDK's C decoder, compiled from Debian's 7zip source package that
# tools/bootstrap.sh unpacks into the cache folder. Nothing of it is committed.
set(KT_LZMA_DIR "${KT_CACHE_DIR}/7zip-src/C" CACHE PATH "LZMA SDK C sources")
if(NOT EXISTS "${KT_LZMA_DIR}/7zArcIn.c")
  message(FATAL_ERROR "LZMA SDK sources not found in ${KT_LZMA_DIR}: run tools/bootstrap.sh")
endif()
set(kt_lzma_files 7zArcIn.c 7zDec.c 7zStream.c 7zCrc.c 7zCrcOpt.c 7zBuf.c LzmaDec.c
    Lzma2Dec.c Lzma2DecMt.c MtDec.c Threads.c Bcj2.c Bra.c Bra86.c CpuArch.c Delta.c 7zAlloc.c Alloc.c 7zFile.c)
list(TRANSFORM kt_lzma_files PREPEND "${KT_LZMA_DIR}/")
add_library(lzmasdk STATIC ${kt_lzma_files})
target_include_directories(lzmasdk SYSTEM PUBLIC "${KT_LZMA_DIR}")
target_compile_options(lzmasdk PRIVATE -w -O2)
