# The two commands of the project. Both install what is missing first.
#   make play  - release build, then run the game
#   make gallery - release build, then the engine gallery
#   make test  - sanitizer build, then every test suite
#   make economy - release build, then the balance report of the default player in build/economy
#   make fuzz  - libFuzzer build with clang, then each fuzz target for SECONDS seconds
JOBS ?= $(shell nproc)
SECONDS ?= 60
FUZZERS = plist save_load catalogue story texture

.PHONY: play gallery test setup build-release build-test bench economy fuzz clean

setup:
	@./scripts/setup

build-release: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOAN_OFFICE_TESTS=OFF -DLOAN_OFFICE_LTO_JOBS=$(JOBS)
	cmake --build build/release -j $(JOBS)

play: build-release
	./build/release/bin/loan-office $(ARGS)

gallery: build-release
	./build/release/bin/engine-gallery $(ARGS)

build-test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLOAN_OFFICE_SANITIZE=ON -DLOAN_OFFICE_BENCH=OFF
	cmake --build build/test -j $(JOBS)

test: build-test
	cd build/test && ctest --output-on-failure -j $(JOBS)

bench: build-release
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

clean:
	rm -rf build
