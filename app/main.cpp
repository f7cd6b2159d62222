#include <cstdio>

int main() {
    std::puts("Potwise 3D");
    return 0;
}
