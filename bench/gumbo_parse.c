/* Reads one file and parses it with gumbo (the reference parser the HTML
 * speed figures are compared with); prints nothing. */
#include <gumbo.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: gumbo_parse FILE\n");
        return 2;
    }
    FILE* f = fopen(argv[1], "rb");
    if (f == NULL) {
        perror(argv[1]);
        return 1;
    }
    fseek(f, 0, SEEK_END);
    long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    char* text = malloc((size_t)size + 1);
    if (text == NULL || fread(text, 1, (size_t)size, f) != (size_t)size) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    fclose(f);
    GumboOutput* out = gumbo_parse_with_options(&kGumboDefaultOptions, text, (size_t)size);
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    free(text);
    return 0;
}
