// A struct with Q_GADGET but no QObject base, defined in a source file.
struct Gadget {
    Q_GADGET
};
int main() {
    return 0;
}
