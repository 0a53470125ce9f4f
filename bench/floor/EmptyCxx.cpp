// The floor of a C++ program's process: empty, but linked against the C++
// runtime as every C++ program that uses it is (see CMakeLists.txt).
int main() {
    return 0;
}
