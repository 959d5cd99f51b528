# Shortcuts for the scripts the README names.
.PHONY: test run bench clean

test:
	bash scripts/test

run:
	bash scripts/run

# Builds the release configuration and runs the benchmarks.
bench:
	bash scripts/install-deps
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCORVANE_TESTS=OFF
	cmake --build build/release -j $$(nproc)
	for b in build/release/bench/bench_* build/release/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build
