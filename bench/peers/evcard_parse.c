/* evcard-parse FILE RUNS: parses every card of FILE with GNOME's EVCard,
 * RUNS times, and prints one JSON line: the CPU seconds of each run and the
 * cards, phones and e-mails of the last. */
#include <libebook-contacts/libebook-contacts.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct counts {
    long cards, phones, emails;
};

static double now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);  /* other load on the machine does not count */
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static void count_card(EVCard *card, struct counts *c) {
    c->cards++;
    /* Reading the attributes parses the card; the values are touched so
     * every property is decoded as ours decodes it. */
    for (GList *a = e_vcard_get_attributes(card); a; a = a->next) {
        EVCardAttribute *attr = a->data;
        const char *name = e_vcard_attribute_get_name(attr);
        GList *values = e_vcard_attribute_get_values(attr);
        if (!values) continue;
        if (g_ascii_strcasecmp(name, "TEL") == 0) c->phones++;
        else if (g_ascii_strcasecmp(name, "EMAIL") == 0) c->emails++;
    }
}

/* EVCard parses one card from a string: each BEGIN..END:VCARD is handed on
 * in place, ended by a NUL put after its last line for the call. */
static struct counts parse_all(char *text, size_t size) {
    struct counts c = {0, 0, 0};
    char *start = text;
    char *end = text + size;
    while (start < end) {
        char *stop = strstr(start, "END:VCARD");
        if (!stop) break;
        stop += strlen("END:VCARD");
        while (stop < end && (*stop == '\r' || *stop == '\n')) stop++;
        char saved = *stop;
        *stop = '\0';
        EVCard *card = e_vcard_new_from_string(start);
        count_card(card, &c);
        g_object_unref(card);
        *stop = saved;
        start = stop;
    }
    return c;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: evcard-parse FILE RUNS\n");
        return 2;
    }
    gchar *text = NULL;
    gsize size = 0;
    if (!g_file_get_contents(argv[1], &text, &size, NULL)) {
        fprintf(stderr, "evcard-parse: cannot read %s\n", argv[1]);
        return 1;
    }
    int runs = atoi(argv[2]);
    struct counts c = {0, 0, 0};
    printf("{\"seconds\": [");
    for (int r = 0; r < runs; r++) {
        double t0 = now();
        c = parse_all(text, size);
        printf("%s%.6f", r ? ", " : "", now() - t0);
    }
    printf("], \"cards\": %ld, \"phones\": %ld, \"emails\": %ld}\n", c.cards, c.phones, c.emails);
    g_free(text);
    return 0;
}
