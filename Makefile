# Two commands: `make` builds the three plug-ins into dist/ and shows them
# answering calls through our stand-in host; `make test` runs the whole suite.
# Both install what they are missing first.

CMAKE ?= cmake
CTEST ?= ctest
DIST := dist

.PHONY: all dist demo test test-native test-win32 deps-build deps-test deps-bench fuzz coverage bench release byte-frequencies clean

all: dist demo

deps-build:
	@sh scripts/ensure-deps build

deps-test: deps-build
	@sh scripts/ensure-deps test

build/win32/build.ninja: | deps-build
	$(CMAKE) --preset win32

build/native/build.ninja: | deps-test
	$(CMAKE) --preset native

# dist/ holds the three plug-ins and kelcall.exe, which finds them next to
# itself. Only those are built here; `make test` builds the rest.
dist: deps-build build/win32/build.ninja
	$(CMAKE) --build --preset win32 --target KelInStr KelMid KelText kelcall
	@mkdir -p $(DIST)
	cp build/win32/bin/KelInStr.dll build/win32/bin/KelMid.dll build/win32/bin/KelText.dll build/win32/bin/kelcall.exe \
	  $(DIST)/
	@sh scripts/check-dll i686-w64-mingw32-objdump $(DIST)/KelInStr.dll
	@sh scripts/check-dll i686-w64-mingw32-objdump $(DIST)/KelMid.dll
	@sh scripts/check-dll i686-w64-mingw32-objdump $(DIST)/KelText.dll

demo: dist
	@sh scripts/wine-ready
	@sh scripts/demo

test: deps-test build/native/build.ninja build/win32/build.ninja
	$(CMAKE) --build --preset native
	$(CMAKE) --build --preset win32
	$(CTEST) --preset native
	@sh scripts/wine-ready
	$(CTEST) --preset win32

fuzz: deps-test
	@sh scripts/ensure-deps fuzz
	$(CMAKE) --preset fuzz
	$(CMAKE) --build --preset fuzz
	sh scripts/fuzz-long

coverage:
	@sh scripts/ensure-deps coverage
	$(CMAKE) --preset coverage
	$(CMAKE) --build --preset coverage
	find build/coverage -name '*.gcda' -delete
	$(CTEST) --preset coverage
	sh scripts/coverage-report

# `make bench` times the native cores (a guide), then the Win32 DLLs under
# Wine beside the Windows comparators, and writes docs/performance.md and
# its chart. BENCH_BASELINE=REV adds that revision's DLLs as a "before"
# build, measured in the same process. Not part of `make test`.
BENCH_TEXT := build/bench-text/edict-cp932.txt
BENCH_BASELINE ?=

deps-bench: deps-build
	@sh scripts/ensure-deps bench

$(BENCH_TEXT): scripts/bench-text.py | deps-bench
	/usr/bin/python3 scripts/bench-text.py /usr/share/edict/edict $@

bench: deps-bench $(BENCH_TEXT)
	$(CMAKE) --preset bench
	$(CMAKE) --build --preset bench
	build/bench/bin/kel_bench --text=$(BENCH_TEXT) --benchmark_min_time=0.1 \
	  --benchmark_out=build/bench/native.json --benchmark_out_format=json
	$(CMAKE) --preset win32-bench
	$(CMAKE) --build --preset win32-bench
	sh scripts/bench-dlls $(BENCH_TEXT) $(BENCH_BASELINE)
	/usr/bin/python3 scripts/bench-report.py --results build/win32-bench/results.tsv --text $(BENCH_TEXT) \
	  --native build/bench/native.json $(if $(BENCH_BASELINE),--baseline $(BENCH_BASELINE)) docs/performance.md
	sh scripts/kelcall-input-bench

# search/byte_frequencies.h, the search's table of how common each byte is
# in Japanese text, counted from Debian's Japanese manual pages. It is
# committed: no other target rebuilds it.
byte-frequencies:
	@sh scripts/ensure-deps byte-frequencies
	/usr/bin/python3 scripts/byte-frequencies.py search/byte_frequencies.h

# dist/kel-plugins-VERSION.zip: the DLLs, kelcall.exe, README, LICENSE,
# docs/ and SHA256SUMS, from the files `make dist` checked.
release: dist
	@sh scripts/ensure-deps release
	sh scripts/release

clean:
	rm -rf build $(DIST)
