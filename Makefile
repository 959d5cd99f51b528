# The two commands of the README. Both install what is missing first.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RELEASE_DIR := build/release

.PHONY: deps test run bench release clean

deps:
	@bash scripts/install-deps

# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DCORVANE_SANITIZE=ON -DCORVANE_BENCH=OFF
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

release: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

# Builds the release configuration and runs the game on the bundled demo data.
run: release
	cd data && ../$(RELEASE_DIR)/src/corvane

# Builds and runs the benchmarks (release configuration).
bench: release
	for b in $(RELEASE_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
