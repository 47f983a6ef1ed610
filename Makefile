# A thin wrapper over CMake: `make run`, `make test`, `make build`.
PRESET ?= default
CTEST_ARGS ?=

.PHONY: all build run test test-default test-asan package check-package packages clean

all: build

packages:
	@sh tools/ensure-packages.sh

build: packages
	cmake --preset $(PRESET)
	cmake --build --preset $(PRESET)

run: build
	./build/tinctor

# The whole suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-default test-asan

test-default: build
	ctest --preset $(PRESET) $(CTEST_ARGS)

test-asan: packages
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan $(CTEST_ARGS)

package: build
	cd build && cpack

check-package: package
	sh tools/check-package.sh

clean:
	rm -rf build build-asan
