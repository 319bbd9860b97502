# The two commands of the project. Both install what is missing first.
#   make play  - release build, then run the game
#   make gallery - release build, then the engine gallery
#   make test  - the web build, the sanitizer build, then every test suite (the browser's too)
#   make economy - release build, then the balance report of the default player in build/economy
#   make fuzz  - libFuzzer build with clang, then each fuzz target for SECONDS seconds
#   make web   - the release build's baked resources, then the browser build in build/web
#   make serve - serves build/web on HOST:PORT (loopback unless HOST=0.0.0.0 is given)
#   make package - release build, then its Debian package in build/release, unpacked and checked
# make play installs only what building and playing need; the test group comes with make test.
JOBS ?= $(shell nproc)
SECONDS ?= 60
FUZZERS = plist save_load catalogue story texture save_code

.PHONY: play gallery test setup setup-package setup-test build-release build-test bench economy fuzz package web serve clean

setup:
	@./scripts/setup

setup-package:
	@./scripts/setup --package

setup-test:
	@./scripts/setup --test

# The benchmarks need the test group's Google Benchmark: only `make bench` builds them.
RELEASE_CONFIGURE = cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOAN_OFFICE_TESTS=OFF \
  -DLOAN_OFFICE_LTO_JOBS=$(JOBS)

build-release: setup
	$(RELEASE_CONFIGURE) -DLOAN_OFFICE_BENCH=OFF
	cmake --build build/release -j $(JOBS)

play: build-release
	./build/release/bin/loan-office $(ARGS)

gallery: build-release
	./build/release/bin/engine-gallery $(ARGS)

# The suites include the browser test, so the web build comes first.
build-test: setup-test web
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOAN_OFFICE_SANITIZE=ON -DLOAN_OFFICE_BENCH=OFF \
	  -DLOAN_OFFICE_WEB_TESTS=ON
	cmake --build build/test -j $(JOBS)

# A test that runs into its timeout runs once more; a test whose check fails fails at once.
test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS) --repeat after-timeout:2

bench: setup-test
	$(RELEASE_CONFIGURE) -DLOAN_OFFICE_BENCH=ON
	cmake --build build/release -j $(JOBS)
	@for b in build/release/bin/bench_*; do echo "== $$b"; $$b; done

economy: build-release
	./build/release/bin/economy --out build/economy $(ARGS)

# New inputs go to build/fuzz/corpus/<target>; inputs that make a target fail are written into
# tests/fuzz/corpus/<target>/ with the seeds, where `make test` replays them.
fuzz:
	@./scripts/setup --fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOAN_OFFICE_SANITIZE=ON \
	  -DLOAN_OFFICE_BENCH=OFF -DLOAN_OFFICE_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link
	cmake --build build/fuzz -j $(JOBS) --target fuzzers
	@for t in $(FUZZERS); do \
	  mkdir -p build/fuzz/corpus/$$t; \
	  echo "== fuzz_$$t for $(SECONDS) s"; \
	  ./build/fuzz/bin/fuzz_$$t -max_total_time=$(SECONDS) -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/corpus/$$t/crash- build/fuzz/corpus/$$t tests/fuzz/corpus/$$t \
	    || status=1; \
	done; exit $${status:-0}

# The package of the release build, then the same check the test suite makes: unpacked into a
# temporary root, its desktop files validated, the installed game run headless to its office.
package: build-release setup-package
	cd build/release && cpack -G DEB
	./tests/package/check-package "$$(ls -t build/release/loan-office_*.deb | head -n 1)"

# The browser build: Emscripten from Debian (scripts/setup --web), the resources baked by the
# native release build, at most $(JOBS) compile jobs. NODE_PATH: Debian's emcc needs its own
# node modules whatever node is first on PATH.
WEB_JOBS ?= $(JOBS)
web: build-release
	@./scripts/setup --web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web-cmake -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DLOAN_OFFICE_BAKED_RESOURCES=$(CURDIR)/build/release/bin/resources
	NODE_PATH=/usr/share/nodejs cmake --build build/web-cmake -j $(WEB_JOBS)

HOST ?= 127.0.0.1
PORT ?= 8080
serve:
	node web/serve.mjs --dir build/web --host $(HOST) --port $(PORT)

clean:
	rm -rf build
