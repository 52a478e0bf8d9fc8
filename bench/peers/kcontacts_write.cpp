// kcontacts-write FILE RUNS: reads FILE's cards with KDE's KContacts (not
// timed), then writes them all as vCard 3.0 RUNS times and prints one JSON
// line: the CPU seconds of each run and the cards, phones and e-mails written.
#include <KContacts/VCardConverter>

#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Other load on the machine does not count.
double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kcontacts-write FILE RUNS\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kcontacts-write: cannot read %s\n", argv[1]);
        return 1;
    }
    KContacts::VCardConverter converter;
    const KContacts::Addressee::List contacts = converter.parseVCards(file.readAll());
    const int runs = std::atoi(argv[2]);
    QByteArray out;
    std::printf("{\"seconds\": [");
    for (int r = 0; r < runs; ++r) {
        const double t0 = cpu_seconds();
        out = converter.createVCards(contacts, KContacts::VCardConverter::v3_0);
        std::printf("%s%.6f", r ? ", " : "", cpu_seconds() - t0);
    }
    std::printf("], \"cards\": %lld, \"phones\": %lld, \"emails\": %lld}\n",
                static_cast<long long>(out.count("BEGIN:VCARD")), static_cast<long long>(out.count("\r\nTEL")),
                static_cast<long long>(out.count("\r\nEMAIL")));
    return 0;
}
