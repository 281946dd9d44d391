/*
 * Checks file listing, counting, copying, comparing, date sorting and numbered names, along with
 * the path and wildcard helpers. The fixture-based tests run on a small data root whose folder
 * Perfiles exists both on disk and inside x.zip, so the expected values show which calls see
 * archive entries and which see the disk alone. Listings fill a CListaFicheros, and its names are
 * copied out before LiberarListaFicheros is called on it. The path, date and pattern tests at the
 * end use no files; the path test changes the data root and sets it back to empty.
 */
#include "base/ListadoFicheros.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <string>
#include <vector>

#include "base/PatronNombre.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"

namespace {

using prueba::CreadorZip;

// Copies the names into std::string, so the result stays usable after the list has been released.
std::vector<std::string> Nombres(CListaFicheros& lista) {
    std::vector<std::string> nombres;
    CIteradorLista<char*> it(&lista);
    for (; !it.Terminado(); it.Siguiente()) {
        nombres.emplace_back(it.DarElemento());
    }
    return nombres;
}

// Expects a return of 0 even when nothing matches; an empty result is not an error. The names are
// taken before the list is released.
std::vector<std::string> Buscar(const std::string& patron) {
    CListaFicheros lista;
    EXPECT_EQ(BuscarFicheros(patron.c_str(), lista), 0);
    std::vector<std::string> nombres = Nombres(lista);
    LiberarListaFicheros(lista);
    return nombres;
}

// Ana.usr is on disk and in the archive. Carla.USR is in the archive alone, under a lower-case
// folder and with an upper-case extension. Honda.usr and Eva.usr sit in other folders and must
// stay out of the Perfiles listings.
class ListadoTest : public prueba::ConRaizDatos {
protected:
    void SetUp() override {
        raiz.Escribir("Perfiles/Ana.usr", "ana");
        raiz.Escribir("Perfiles/Berto.usr", "berto");
        raiz.Escribir("Perfiles/notas.txt", "");
        CreadorZip()
            .Anyadir("Perfiles/Ana.usr", "ana del zip")
            .Anyadir("perfiles/Carla.USR", "carla")
            .Anyadir("Perfiles/Sub/Honda.usr", "")
            .Anyadir("Otros/Eva.usr", "")
            .Guardar(raiz, "x.zip");
        Abrir(true);
    }
    // Sets a file's modification time (seconds since 1970).
    void Fechar(const std::string& nombre, time_t cuando) {
        struct utimbuf tiempos {cuando, cuando};
        // A failed ASSERT in a helper leaves the helper but not the test that called it, so the
        // test would go on with the wrong date.
        ASSERT_EQ(utime(raiz.Dentro(nombre).c_str(), &tiempos), 0) << nombre;
    }
};

TEST_F(ListadoTest, ListingsJoinDiskAndArchivesAndKeepTheFolderAsWritten) {
    // Disk names come first, then archive names, with no merging: Ana.usr appears twice. Honda.usr
    // is missing because the star does not reach into Perfiles/Sub.
    std::vector<std::string> esperados = {"Perfiles\\Ana.usr", "Perfiles\\Berto.usr",
                                          "Perfiles\\Ana.usr", "Perfiles\\Carla.USR"};
    EXPECT_EQ(Buscar("Perfiles\\*.usr"), esperados);
    // The folder part, slash included, is copied from the pattern, while the file part keeps its
    // stored case.
    EXPECT_EQ(Buscar("PERFILES/*.USR"),
              (std::vector<std::string>{"PERFILES/Ana.usr", "PERFILES/Berto.usr",
                                        "PERFILES/Ana.usr", "PERFILES/Carla.USR"}));
    // An absolute pattern under the root gives root-relative names.
    EXPECT_EQ(Buscar(Absoluto("Perfiles\\*.usr")), esperados);
    EXPECT_EQ(Buscar("Perfiles\\c*"), (std::vector<std::string>{"Perfiles\\Carla.USR"}));
    // At the root the folder Perfiles is listed next to the file x.zip, but Otros, which exists
    // only inside the archive, is not.
    EXPECT_EQ(Buscar("*"), (std::vector<std::string>{"Perfiles", "x.zip"}));
    EXPECT_TRUE(Buscar("Nada\\*.usr").empty());
    CListaFicheros fuera;
    EXPECT_EQ(BuscarFicheros("..\\*", fuera), 1);  // a name that climbs out of the root
    EXPECT_EQ(fuera.DarNumElementos(), 0);
}

TEST_F(ListadoTest, FoldersFilesAndCounts) {
    // Counting looks at the disk alone: Ana and Berto make 2, where the same pattern lists 4
    // names.
    EXPECT_EQ(ContarFicheros("Perfiles\\*.usr", nullptr), 2);
    EXPECT_EQ(ContarFicheros("*.*", (raiz.Ruta() + "\\Perfiles\\").c_str()), 3);
    EXPECT_EQ(ContarFicheros("*.gam", nullptr), 0);
    EXPECT_EQ(ContarFicheros("*.usr", "perfiles\\"), 2);  // a relative folder is under the root
    EXPECT_EQ(ContarFicheros("..\\*", nullptr), 0);       // names that climb out count nothing
    // One folder down and two up ends above the root, so the path is judged by where it leads and
    // not by how it starts.
    EXPECT_EQ(ContarFicheros("*", "Perfiles\\..\\..\\"), 0);
    // Savegame is not in the root listing of the fixture, so this one call has to create both
    // levels.
    ASSERT_EQ(CrearDirectorio("Savegame\\Viejas"), 0);
    EXPECT_TRUE(EsDirectorio("savegame\\viejas"));
    EXPECT_FALSE(EsDirectorio("Perfiles\\Ana.usr"));
    EXPECT_EQ(CrearDirectorio("..\\Fuera"), 1);
    CListaFicheros lista;
    ListarDirectorios("", lista);
    // The names are full paths, the parent entry comes first, and the file x.zip is left out.
    EXPECT_EQ(Nombres(lista), (std::vector<std::string>{raiz.Ruta() + "\\..",
                                                        raiz.Ruta() + "\\Perfiles",
                                                        raiz.Ruta() + "\\Savegame"}));
    LiberarListaFicheros(lista);
    EXPECT_EQ(BorrarFichero("perfiles\\ANA.usr"), 0);
    // The disk file went with the call above. The archive still holds an entry of this name, but
    // that does not count for deletion.
    EXPECT_EQ(BorrarFichero("Perfiles\\Ana.usr"), 1);
}

TEST_F(ListadoTest, CopiesAndComparisons) {
    // Carla exists only in the archive, so the copy reads from there and writes to disk. The last
    // argument set to true refuses an existing target, which is why the next copy to Copia.usr
    // fails.
    EXPECT_TRUE(CopiarFichero("Perfiles\\Carla.usr", "Perfiles\\Copia.usr", true));
    EXPECT_EQ(raiz.Leer("Perfiles/Copia.usr"), "carla");
    EXPECT_FALSE(CopiarFichero("Perfiles\\Ana.usr", "Perfiles\\Copia.usr", true));
    // With false the target is replaced. The source is empty, so the old content "carla" must be
    // gone and not merely overwritten from the start.
    EXPECT_TRUE(CopiarFichero("Perfiles\\notas.txt", "Perfiles\\Copia.usr", false));
    EXPECT_EQ(raiz.Leer("Perfiles/Copia.usr"), "");
    EXPECT_FALSE(CopiarFichero("Perfiles\\Nada.usr", "Perfiles\\Otra.usr", false));

    raiz.Escribir("c/uno", "abc");
    raiz.Escribir("c/dos", "abc");
    raiz.Escribir("c/tres", "abd");
    raiz.Escribir("c/largo", "abcd");
    raiz.Escribir("c/vacio1", "");
    raiz.Escribir("c/vacio2", "");
    // Covers equal content, a difference in the last byte, a longer file that starts the same, two
    // empty files, and a missing file, which counts as different.
    struct Caso {
        const char* a;
        const char* b;
        bool distintos;
    } casos[] = {
        {"c\\uno", "c\\dos", false}, {"c\\uno", "c\\tres", true},
        {"c\\uno", "c\\largo", true}, {"c\\vacio1", "c\\vacio2", false},
        {"c\\uno", "c\\falta", true},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(FicherosDistintos(caso.a, caso.b), caso.distintos) << caso.a << " " << caso.b;
    }
}

TEST_F(ListadoTest, SortingByDateIsStableAndDropsWhatHasNoDate) {
    raiz.Escribir("s/a", "");
    raiz.Escribir("s/b", "");
    raiz.Escribir("s/c", "");
    raiz.Escribir("s/d", "");
    Fechar("s/a", 1000);
    Fechar("s/b", 3000);
    Fechar("s/c", 1000);
    Fechar("s/d", 2000);
    // Files a and c share the date 1000 and keep their listing order in both directions. Newest
    // first is therefore b, d, a, c and not the plain reverse of the other order, which would put
    // c before a.
    struct Caso {
        bool masAntiguoPrimero;
        std::vector<std::string> orden;
    } casos[] = {
        {false, {"s\\b", "s\\d", "s\\a", "s\\c"}},
        {true, {"s\\a", "s\\c", "s\\d", "s\\b"}},
    };
    for (const Caso& caso : casos) {
        CListaFicheros lista;
        EXPECT_EQ(BuscarFicheros("s\\*", lista), 0);
        OrdenarPorFecha(lista, caso.masAntiguoPrimero);
        EXPECT_EQ(Nombres(lista), caso.orden);
        LiberarListaFicheros(lista);
    }
    // A name with no date on disk (only in an archive) is dropped unless it comes first.
    CListaFicheros lista;
    EXPECT_EQ(BuscarFicheros("Perfiles\\*.usr", lista), 0);
    OrdenarPorFecha(lista, false);
    // Four names go in: Ana twice, Berto and Carla. The second Ana comes from the archive, but a
    // disk file of that name gives it a date, so only Carla is dropped.
    EXPECT_EQ(lista.DarNumElementos(), 3);
    LiberarListaFicheros(lista);
}

TEST_F(ListadoTest, NumberedSeriesFollowTheNewestMemberAndWrapAfterNine) {
    char nombre[64];
    // With no member on disk the newest number is -1, and the next name takes 0.
    SiguienteNombreNumerado("Capturas\\Foto.tga", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Capturas\\Foto0.tga");
    EXPECT_EQ(DarNumeroMasReciente("Capturas\\Foto.tga"), -1);
    for (int i = 0; i < 10; ++i) {
        std::string miembro = "Capturas/Foto" + std::to_string(i) + ".tga";
        raiz.Escribir(miembro, "");
        // Dates rise with the number, so 9 is the newest and the next name wraps to 0 although
        // that file exists.
        Fechar(miembro, 1000 + i);
    }
    EXPECT_EQ(DarNumeroMasReciente("Capturas\\Foto.tga"), 9);
    NombreSiguiente("Capturas\\Foto.tga", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Capturas\\Foto0.tga");
    // Foto3 becomes the newest, so the next number is 4. The date decides, not the highest number
    // or the first free one.
    Fechar("Capturas/Foto3.tga", 5000);
    SiguienteNombreNumerado("Capturas\\Foto.tga", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Capturas\\Foto4.tga");

    // A dot in a folder name does not split the name.
    raiz.Escribir("Cap.v2/Foto6.tga", "");
    SiguienteNombreNumerado("Cap.v2\\Foto.tga", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Cap.v2\\Foto7.tga");
    // A name with two dots takes its number before the last one.
    raiz.Escribir("Cap.v2/Foto.v12.tga", "");
    // The series base is "Foto.v1" and the number is the one digit after it: Foto.v12 is member 2,
    // so the next is 3, giving Foto.v13.
    SiguienteNombreNumerado("Cap.v2\\Foto.v1.tga", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Cap.v2\\Foto.v13.tga");
    raiz.Escribir("Cap.v2/Nota1", "");
    SiguienteNombreNumerado("Cap.v2\\Nota", nombre, sizeof nombre);
    EXPECT_STREQ(nombre, "Cap.v2\\Nota2");
    char corto[6];
    // Six bytes hold five characters and the terminator, so a long name is cut short but still
    // terminated.
    SiguienteNombreNumerado("Cap.v2\\Nota", corto, sizeof corto);
    EXPECT_STREQ(corto, "Cap.v");
}

TEST(RutasDeFicheros, PathHelpers) {
    // The root is shared by the whole process, hence the reset at the end of this test.
    PonerRaizDatos("/juego/Data");
    char salida[64];
    // With a folder in the path the result is 11, one more than the ten characters of Tropas.dat.
    // Without one it is 0 although the name is still copied, so 0 does not mean an empty output.
    EXPECT_EQ(DarNombreSinRuta("Def\\Tropas.dat", salida, sizeof salida), 11);
    EXPECT_STREQ(salida, "Tropas.dat");
    EXPECT_EQ(DarNombreSinRuta("Tropas.dat", salida, sizeof salida), 0);
    EXPECT_STREQ(salida, "Tropas.dat");
    // A trailing backslash does not give an empty name: the last folder is returned with its
    // backslash.
    EXPECT_STREQ(DarNombreFichero("a\\b\\"), "b\\");
    EXPECT_STREQ(DarNombreFichero("a\\b\\c.dat"), "c.dat");
    EXPECT_STREQ(DarNombreFichero("c.dat"), "c.dat");
    DarRuta("Def\\Sub\\x.dat", salida, sizeof salida);
    EXPECT_STREQ(salida, "Def\\Sub\\");
    DarRuta("x.dat", salida, sizeof salida);
    EXPECT_STREQ(salida, "");
    // The last dot counts, and only when it follows the last backslash: "a.b\\c" has no extension.
    // A final dot with nothing behind it gives an empty one.
    struct Extension {
        const char* ruta;
        const char* extension;
    } extensiones[] = {{"a\\b.tga", "tga"}, {"a.b\\c", ""}, {"a\\b.c.d", "d"}, {"x.", ""}};
    for (const Extension& caso : extensiones) {
        DarExtensionFichero(caso.ruta, salida, sizeof salida);
        EXPECT_STREQ(salida, caso.extension) << caso.ruta;
    }
    CompletarRuta(salida, sizeof salida, "Def\\A.dat");
    EXPECT_STREQ(salida, "/juego/Data\\Def\\A.dat");
    CompletarRuta(salida, sizeof salida, "/otro/A.dat");
    EXPECT_STREQ(salida, "/otro/A.dat");
    // Eight bytes leave room for seven characters, exactly "/juego/".
    CompletarRuta(salida, 8, "Def\\A.dat");
    EXPECT_STREQ(salida, "/juego/");

    // The root prefix is compared without regard to case or slash direction. A path outside it
    // climbs one ".." for each root folder not shared: one for /juego/Savegame, two for /otro. An
    // input that is already relative returns false but is still copied to the output.
    struct Relativa {
        const char* ruta;
        bool hecha;
        const char* relativa;
    } relativas[] = {
        {"/juego/Data/Def/A.dat", true, "Def/A.dat"},
        {"/JUEGO/data\\Def\\A.dat", true, "Def\\A.dat"},
        {"/juego/Savegame/x.gam", true, "..\\Savegame/x.gam"},
        {"/otro/x.gam", true, "..\\..\\otro/x.gam"},
        {"Def\\A.dat", false, "Def\\A.dat"},
    };
    for (const Relativa& caso : relativas) {
        EXPECT_EQ(RutaRelativa(salida, sizeof salida, caso.ruta), caso.hecha) << caso.ruta;
        EXPECT_STREQ(salida, caso.relativa) << caso.ruta;
    }
    PonerRaizDatos("");
}

// The layout is that of ctime: blanks after the weekday and the month, and the line feed at index
// 24. The date itself is not compared, so the time zone does not matter.
TEST(RutasDeFicheros, DatesAreTwentyFourCharactersAndALineFeed) {
    char texto[kTamFechaTexto];
    FormatearFecha(0, texto);
    EXPECT_EQ(strlen(texto), 25u);
    EXPECT_EQ(texto[24], '\n');
    EXPECT_EQ(texto[3], ' ');
    EXPECT_EQ(texto[7], ' ');
}

TEST(PatronNombre, StarsQuestionMarksAndCase) {
    // A pattern must cover the whole name, so "ana" rejects "ANAS". In "*ab*ab" the two parts may
    // not share letters, so "xab" fails. A question mark takes exactly one character, and an empty
    // pattern accepts any of these names. The last case folds the Windows-1252 letters F1 and D1,
    // which lie beyond ASCII.
    struct Caso {
        const char* patron;
        bool distinguir;
        const char* nombre;
        bool coincide;
    } casos[] = {
        {"*.usr", false, "Ana.USR", true},
        {"*.usr", true, "Ana.USR", false},
        {"*.usr", false, "Ana.usr.bak", false},
        {"ana", false, "ANA", true},
        {"ana", false, "ANAS", false},
        {"a*", false, "abc", true},
        {"a*", false, "bac", false},
        {"*a*a*", false, "banana", true},
        {"*ab*ab", false, "xabab", true},
        {"*ab*ab", false, "xab", false},
        {"f?to*.tga", false, "Foto12.TGA", true},
        {"f?to*.tga", false, "Fto1.tga", false},
        {"", false, "lo que sea", true},
        {"**", false, "", true},
        {"ni\xf1o*", false, "NI\xd1O.dat", true},
    };
    for (const Caso& caso : casos) {
        CPatronNombre patron;
        EXPECT_EQ(patron.Init(caso.patron, caso.distinguir), 0);
        EXPECT_EQ(patron.Coincide(caso.nombre), caso.coincide) << caso.patron << " / " << caso.nombre;
    }
}

}  // namespace
