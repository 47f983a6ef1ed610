# A thin wrapper over CMake: `make run`, `make test`, `make build`.
PRESET ?= default
# Where the preset builds: the ci preset keeps its own folder, so a warnings-as-errors build never
# mixes with the everyday one.
BUILD_DIR := $(if $(filter ci,$(PRESET)),build-ci,build)
CTEST_ARGS ?=
FUZZ_DIR ?= build-fuzz
FUZZ_TIME ?= 12
FUZZERS := war2ini_lines save_layout backup_restore savednames_records savednames_edits codepage \
    name_model pathfile game_file_names war2ini_commands savednames_commands startup
BENCH_DIR ?= build-bench
BENCH_ARGS ?=
WHOLE_PAIRS ?= 31
WIN_DIR ?= build-windows
# Jobs for the static Qt of the Windows build (built once, then kept in ~/.cache/tinctor).
QT_JOBS ?= $(shell nproc)

.PHONY: all build run test test-default test-asan test-user fuzz bench bench-build package check-package \
	check-reproducible check-format \
	clean packages packages-test packages-package packages-fuzz packages-bench packages-format \
	windows test-windows bench-windows packages-windows

all: build

# Each goal installs only what it needs (as root; otherwise it prints the apt-get line to run).
packages:
	@sh tools/ensure-packages.sh build-packages.txt
packages-test:
	@sh tools/ensure-packages.sh build-packages.txt test-packages.txt
packages-package:
	@sh tools/ensure-packages.sh build-packages.txt package-packages.txt
packages-fuzz:
	@sh tools/ensure-packages.sh build-packages.txt fuzz-packages.txt
packages-bench:
	@sh tools/ensure-packages.sh build-packages.txt bench-packages.txt
packages-format:
	@sh tools/ensure-packages.sh format-packages.txt
packages-windows:
	@sh tools/ensure-packages.sh build-packages.txt windows-packages.txt

build: packages
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./$(BUILD_DIR)/tinctor

# Every source file as clang-format writes it.
check-format: packages-format
	sh tools/check-format.sh

# The whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-default test-asan

test-default: build packages-test
	ctest --preset $(PRESET) $(CTEST_ARGS)

# The built suite once more as a user who is not root (run it as root), so the cases that root's
# rights would pass by themselves are tried for real.
test-user: build packages-test
	sh tools/test-as-user.sh $(BUILD_DIR)

test-asan: packages-test
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan $(CTEST_ARGS)

# Each fuzzer runs for FUZZ_TIME seconds on its seeds in fuzz/corpus/<target>; what it finds on
# the way goes to $(FUZZ_DIR)/corpus, a crashing input to $(FUZZ_DIR)/artifacts, and stops make.
fuzz: packages-fuzz
	cmake --preset fuzz -B $(FUZZ_DIR)
	cmake --build $(FUZZ_DIR) --target tinctor_fuzzers
	@set -e; for f in $(FUZZERS); do \
	    mkdir -p $(FUZZ_DIR)/corpus/$$f $(FUZZ_DIR)/artifacts; \
	    echo "fuzz_$$f: $(FUZZ_TIME) s"; \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	    $(FUZZ_DIR)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_TIME) \
	        -artifact_prefix=$(FUZZ_DIR)/artifacts/$$f- $(FUZZ_DIR)/corpus/$$f fuzz/corpus/$$f \
	        2>$(FUZZ_DIR)/fuzz_$$f.log || { tail -n 60 $(FUZZ_DIR)/fuzz_$$f.log; exit 1; }; \
	    grep "^Done" $(FUZZ_DIR)/fuzz_$$f.log; \
	done

# Start-up against the same windows of stock widgets, and the list and file commands; then whole
# processes of each started on an Xvfb of their own, WHOLE_PAIRS alternating pairs of runs; then
# peak memory on a war2.ini of 60 MiB and an idle copy's time while another program rewrites it.
bench: bench-build
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bench/tinctor_bench $(BENCH_ARGS)
	$(BENCH_DIR)/bench/tinctor_wholestart $(BENCH_DIR)/tinctor $(BENCH_DIR)/bench/tinctor_stockprogram $(WHOLE_PAIRS)
	QT_QPA_PLATFORM=offscreen $(BENCH_DIR)/bench/tinctor_filesbench

# The benchmarks built but not run: CI keeps them compiling without spending its time on them.
bench-build: packages-bench
	cmake --preset bench -B $(BENCH_DIR)
	cmake --build $(BENCH_DIR) --target tinctor_benchmarks

# The Debian package, built apart in build-package/ with Debian's build flags and no tests.
package: packages-package
	cmake --preset package
	cmake --build --preset package
	cd build-package && cpack

check-package: package
	sh tools/check-package.sh build-package

# Two builds of the package from clean give the same bytes: everything in it carries the time of
# packaging/changelog's newest entry, not the build's.
check-reproducible: packages-package
	rm -rf build-package build-reproducible
	$(MAKE) package
	mkdir -p build-reproducible
	mv build-package/tinctor_*.deb build-package/tinctor-dbgsym_*.ddeb build-reproducible/
	rm -rf build-package
	$(MAKE) package
	@set -e; for f in build-reproducible/*; do cmp "$$f" "build-package/$${f##*/}"; done
	@echo "two clean builds of the package are the same"

# The 64-bit Windows program, cross-built with MinGW-w64 against a static Qt made from Debian's
# source of it (tools/windows-qt.sh); the artwork is drawn by this machine's build in
# $(BUILD_DIR). Leaves $(WIN_DIR)/tinctor-<version>-win64.zip.
windows: packages-windows
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET) --target tinctor_renderart tinctor_rendericon
	qt="$$(sh tools/windows-qt.sh $(QT_JOBS))" && \
	if [ -f $(WIN_DIR)/CMakeCache.txt ] && \
	    ! grep -q "^Qt6_DIR:PATH=$$qt/" $(WIN_DIR)/CMakeCache.txt; then \
	    echo "$(WIN_DIR) was configured for another Qt: configured anew"; rm -rf $(WIN_DIR); \
	fi && \
	cmake -S . -B $(WIN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE="$$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
	    -DTINCTOR_HOST_TOOLS=$(CURDIR)/$(BUILD_DIR) \
	    -DTINCTOR_WERROR=$(if $(filter ci,$(PRESET)),ON,OFF)
	cmake --build $(WIN_DIR)

# The Windows program's whole-process start-up and memory under Wine, against the stock program
# of the benchmarks cross-built the same way, WHOLE_PAIRS alternating pairs of runs.
bench-windows: windows bench-build
	sh tools/wine-bench.sh $(WIN_DIR) $(BENCH_DIR) $(WHOLE_PAIRS)

# The Windows build's suite, under Wine on an Xvfb of its own.
test-windows: windows
	sh tools/test-windows.sh $(WIN_DIR) $(CTEST_ARGS)

clean:
	rm -rf build build-ci build-asan build-fuzz build-bench build-package build-windows \
	    build-reproducible
