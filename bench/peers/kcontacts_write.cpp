// kcontacts-write FILE RUNS: reads FILE's cards with KDE's KContacts (not
// timed), then writes them all as vCard 3.0 RUNS times and prints one JSON
// line: the seconds of each run and the cards, phones and e-mails written.
#include <KContacts/VCardConverter>

#include <QByteArray>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
        const auto t0 = std::chrono::steady_clock::now();
        out = converter.createVCards(contacts, KContacts::VCardConverter::v3_0);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - t0;
        std::printf("%s%.6f", r ? ", " : "", took.count());
    }
    std::printf("], \"cards\": %lld, \"phones\": %lld, \"emails\": %lld}\n",
                static_cast<long long>(out.count("BEGIN:VCARD")), static_cast<long long>(out.count("\r\nTEL")),
                static_cast<long long>(out.count("\r\nEMAIL")));
    return 0;
}
