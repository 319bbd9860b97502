# The two commands of the project. Both install what is missing first.
#   make play  - release build, then run the game
#   make test  - sanitizer build, then every test suite
#   make economy - release build, then the balance report of the default player in build/economy
JOBS ?= $(shell nproc)

.PHONY: play test setup build-release build-test bench economy clean

setup:
	@./scripts/setup

build-release: setup
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DLOAN_OFFICE_TESTS=OFF
	cmake --build build/release -j $(JOBS)

play: build-release
	@echo "make play: no game screen exists yet; running the engine gallery."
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

clean:
	rm -rf build
