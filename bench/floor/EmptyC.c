/* The floor of any process: an empty C program, linked as C programs are. */
int main(void) {
    return 0;
}
