/*
 * Checks how names are opened, dated and resolved under a data root that holds plain files beside
 * a zip, a pak and a damaged archive. The fixture writes those files before each test, then the
 * test calls Abrir with or without the archive plug-in and reads through AbrirFichero. Names are
 * made to overlap between the sources, so the text that comes back shows which source answered.
 * The root and the open archives are state shared by the process, so the order of opening, closing
 * and changing the root matters. The last test covers the path rules alone, without files.
 */
#include <gtest/gtest.h>
#include <utime.h>

#include <atomic>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <string>

#include "base/Fichero.h"
#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"
#include "tests/CarpetasPrueba.h"

// Whether the address sanitizer's allocator, with its hooks, is linked.
#if defined(__SANITIZE_ADDRESS__)
#define CON_SANITIZADOR_DIRECCIONES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CON_SANITIZADOR_DIRECCIONES 1
#endif
#endif
#if defined(CON_SANITIZADOR_DIRECCIONES)
#include <sanitizer/allocator_interface.h>
#endif

namespace {

using prueba::CreadorZip;

// Reads what is left of a file object as text.
std::string Resto(CFichero* f) {
    std::string texto;
    // Asks for one item of one byte at a time, so the loop ends at the first short read. It starts
    // at the current position and leaves the object at its end.
    for (char c; f->Leer(&c, 1, 1) == 1;) {
        texto += c;
    }
    return texto;
}

// The whole contents of a name read through AbrirFichero; "(null)" when it does not open.
std::string Contenido(const std::string& nombre) {
    CFichero* f = AbrirFichero(nombre.c_str(), FICHERO_LECTURA_BINARIA);
    std::string texto = f ? Resto(f) : "(null)";
    // Also reached with null when the open failed, so CerrarFichero has to accept it.
    CerrarFichero(f);
    return texto;
}

std::string Mayusculas(std::string texto) {
    for (char& c : texto) {
        // toupper is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char first.
        c = char(toupper(static_cast<unsigned char>(c)));
    }
    return texto;
}

class ArchivosTest : public prueba::ConRaizDatos {
protected:
    // A.dat is on disk and in the zip, B.dat in the zip and in the pak, and EnPak.txt in the pak
    // alone. Each overlap has a different text, so a change in search order shows up as wrong
    // content. Changing these entries affects the expectations of most tests below.
    void SetUp() override {
        raiz.Escribir("Def/A.dat", "disco A");
        raiz.Escribir("Def/Suelto.dat", "suelto");
        CreadorZip()
            .Anyadir("Def/A.dat", "zip A")
            .Anyadir("Def/B.dat", "zip B")
            .Anyadir("Def/Largo.dat", "0123456789")
            .Guardar(raiz, "x.zip");
        CreadorZip()
            .Anyadir("Def/B.dat", "pak B")
            .Anyadir("Solo/EnPak.txt", "en el pak")
            .Guardar(raiz, "y.pak");
        raiz.Escribir("roto.zip", "esto no es un zip");
    }
};

TEST_F(ArchivosTest, PlainFilesComeFirstThenZipThenPak) {
    Abrir(true);
    // The names that open vary case, separator and absolute prefix over the same few files. The
    // last three must fail: one is in no source, one climbs at its first step, and Def\..\..\x.zip
    // goes one level down and two up, ending above the root.
    struct Caso {
        std::string nombre;
        std::string contenido;
    } casos[] = {
        {"Def\\A.dat", "disco A"},
        {"def\\b.DAT", "zip B"},
        {"Solo\\EnPak.txt", "en el pak"},
        {"SOLO\\enpak.TXT", "en el pak"},
        {"Solo/EnPak.txt", "en el pak"},
        {Absoluto("Solo\\EnPak.txt"), "en el pak"},
        {Mayusculas(raiz.Ruta()) + "\\solo\\enpak.txt", "en el pak"},
        {"Def\\Suelto.dat", "suelto"},
        {"Def\\Nada.dat", "(null)"},
        {"..\\Def\\A.dat", "(null)"},
        {"Def\\..\\..\\x.zip", "(null)"},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(Contenido(caso.nombre), caso.contenido) << caso.nombre;
    }
    // The text alone does not tell that the object is backed by an archive, so that is asked
    // directly. The name kept is the one passed in, without the root.
    CFichero* f = AbrirFichero("Def\\B.dat", FICHERO_LECTURA_BINARIA);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->EsDeArchivo());
    EXPECT_STREQ(f->DarNombre(), "Def\\B.dat");
    CerrarFichero(f);
}

TEST_F(ArchivosTest, AnArchiveEntryReadsSeeksAndEndsLikeAFile) {
    Abrir(true);
    CFichero* f = AbrirFichero("Def\\Largo.dat", FICHERO_LECTURA_BINARIA);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->EsDeArchivo());
    EXPECT_EQ(f->DarTamano(), 10);
    EXPECT_EQ(f->LeerByte(), '0');
    // False means success for RetrocederByte and Posicionar. The position returns from 1 to 0, so
    // the word below is made of '0' and '1', low byte first: 0x3130.
    EXPECT_FALSE(f->RetrocederByte());
    EXPECT_EQ(f->LeerWord(), '0' | '1' << 8);
    // Three back from the end of ten bytes gives position 7.
    EXPECT_FALSE(f->Posicionar(-3, FICHERO_DESDE_FINAL));
    EXPECT_EQ(f->DarPosicion(), 7);
    // The copy starts at the original's position, 7, and then moves by itself: reading it to the
    // end leaves the original still able to give "789".
    CFichero* copia = DuplicarFichero(f);
    ASSERT_NE(copia, nullptr);
    EXPECT_EQ(Resto(copia), "789");
    EXPECT_EQ(Resto(f), "789");
    EXPECT_TRUE(f->FinDeFichero());
    // 11 lies beyond the size of 10, so the move is refused. Writing to an entry likewise stores
    // nothing and reports zero items.
    EXPECT_TRUE(f->Posicionar(11, FICHERO_DESDE_INICIO));
    EXPECT_EQ(f->Escribir("x", 1, 1), 0u);
    char bloque[8];
    EXPECT_FALSE(f->Posicionar(4, FICHERO_DESDE_INICIO));
    EXPECT_EQ(f->Leer(bloque, 4, 2), 1u);  // six bytes left: one whole item of four
    CerrarFichero(copia);
    CerrarFichero(f);
}

#if defined(CON_SANITIZADOR_DIRECCIONES)
// The largest block asked of the allocator while a test watches; the sanitizer's hooks stay
// installed for the process, so they only compare sizes.
std::atomic<bool> vigilandoReservas{false};
std::atomic<size_t> mayorReserva{0};
// Runs inside the allocation it reports, so it must not allocate, or it would call itself again.
void AnotarReserva(const volatile void*, size_t tamano) {
    if (!vigilandoReservas.load(std::memory_order_relaxed)) return;
    size_t mayor = mayorReserva.load(std::memory_order_relaxed);
    // A failed exchange reloads mayor with the stored value, so the size is compared again. With
    // 100 stored and 300 asked, if another thread stores 500 first, the exchange fails, 300 > 500
    // is false and the loop ends with 500 kept.
    while (tamano > mayor && !mayorReserva.compare_exchange_weak(mayor, tamano)) {
    }
}
// The sanitizer installs its hooks as a pair, so a free hook is needed even though only
// allocations are measured.
void IgnorarLiberacion(const volatile void*) {}
#endif

// A damaged directory may claim a huge entry in a tiny archive: the entry fails to open, and
// the claim is never reserved in memory.
TEST_F(ArchivosTest, AnEntryClaimingMoreThanItHoldsFailsWithoutReservingTheClaim) {
#if defined(CON_SANITIZADOR_DIRECCIONES)
    // Declares 512 << 20 = 536870912 bytes for an entry that holds ten.
    CreadorZip().AnyadirDeclarando("Def/Enorme.dat", "0123456789", 512u << 20).Guardar(raiz, "z.zip");
    Abrir(true);
    // A static local, so running the test again in the same process does not install the hooks
    // twice.
    static const bool instalados =
        __sanitizer_install_malloc_and_free_hooks(AnotarReserva, IgnorarLiberacion) != 0;
    ASSERT_TRUE(instalados);
    // Cleared before the watch starts and read after it stops, so the figure covers just the
    // attempt to open and read the entry.
    mayorReserva = 0;
    vigilandoReservas = true;
    const std::string contenido = Contenido("Def\\Enorme.dat");
    vigilandoReservas = false;
    EXPECT_EQ(contenido, "(null)");
    // One MiB leaves room for ordinary buffers yet is 512 times smaller than the claim.
    EXPECT_LT(mayorReserva.load(), size_t(1) << 20);
#else
    GTEST_SKIP() << "needs the address sanitizer's allocation hooks";
#endif
}

TEST_F(ArchivosTest, WritingNeverLooksInTheArchives) {
    Abrir(true);
    // The folder Def exists on disk thanks to SetUp, so a plain B.dat can be created there. From
    // then on it hides the zip's entry of the same name.
    CFichero* f = AbrirFichero("Def\\B.dat", FICHERO_ESCRITURA_BINARIA);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->EsDeArchivo());
    EXPECT_EQ(f->EscribirByte('n'), 0);
    CerrarFichero(f);
    EXPECT_EQ(raiz.Leer("Def/B.dat"), "n");
    EXPECT_EQ(Contenido("Def\\B.dat"), "n");
    // A folder that exists only inside an archive cannot take a plain file.
    EXPECT_EQ(AbrirFichero("Solo\\EnPak.txt", FICHERO_ESCRITURA_BINARIA), nullptr);
    EXPECT_EQ(Contenido("Solo\\EnPak.txt"), "en el pak");
}

TEST_F(ArchivosTest, ExistenceGivesTheDateOfTheFileOrOfTheEntry) {
    Abrir(true);
    struct tm local {};
    // tm_year counts from 1900 and tm_mon from 0, so 103 and 0 mean January 2003.
    local.tm_year = 2003 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 5;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    // Lets mktime decide on daylight saving, so the local time read back is still 07:08:09.
    local.tm_isdst = -1;
    struct utimbuf tiempos {mktime(&local), mktime(&local)};
    ASSERT_EQ(utime(raiz.Dentro("Def/A.dat").c_str(), &tiempos), 0);

    char fecha[kTamFechaFichero];
    EXPECT_TRUE(ExisteFichero("def\\a.dat", fecha));
    EXPECT_STREQ(fecha, "05/01/2003 07:08:09");
    EXPECT_TRUE(ExisteFichero("Solo\\EnPak.txt", fecha));
    EXPECT_STREQ(fecha, prueba::kFechaDosTexto);
    EXPECT_TRUE(ExisteFichero(Absoluto("solo\\ENPAK.txt").c_str(), nullptr));
    // Skips the disk: the same A.dat that gave the plain file's date above now gives the entry's.
    EXPECT_TRUE(ExisteEnArchivos(Absoluto("Def\\A.dat").c_str(), fecha));
    EXPECT_STREQ(fecha, prueba::kFechaDosTexto);
    EXPECT_FALSE(ExisteEnArchivos("Def\\Suelto.dat", nullptr));
    EXPECT_FALSE(ExisteFichero("Def\\Nada.dat", fecha));
    EXPECT_FALSE(ExisteFichero("", fecha));
    EXPECT_FALSE(ExisteFichero(nullptr, fecha));
    EXPECT_FALSE(ExisteFichero("..\\fuera.dat", fecha));
}

TEST_F(ArchivosTest, WithoutThePluginOnlyPlainFilesAreRead) {
    Abrir(false);
    EXPECT_EQ(Contenido("Def\\A.dat"), "disco A");
    EXPECT_EQ(Contenido("Def\\B.dat"), "(null)");
    EXPECT_FALSE(ExisteFichero("Solo\\EnPak.txt", nullptr));
    // The archives count as open even though no plug-in reads them; only CerrarArchivos ends that
    // state.
    EXPECT_TRUE(ArchivosAbiertos());
    CerrarArchivos();
    EXPECT_FALSE(ArchivosAbiertos());
}

TEST_F(ArchivosTest, ThePluginIsFoundInTheDataRootFirst) {
    // The plug-in's copy and the program folder must both be in place before AbrirArchivos runs.
    std::filesystem::copy_file(std::string(VARNHOLT_BIN) + "/zipdll.so", raiz.Dentro("zipdll.so"));
    PonerCarpetaPrograma(vacia.Ruta().c_str());
    ASSERT_EQ(AbrirArchivos(raiz.Ruta().c_str()), 0);
    EXPECT_TRUE(HayLectorArchivos());
    EXPECT_EQ(Contenido("Solo\\EnPak.txt"), "en el pak");
    EXPECT_EQ(DarArchivos().DarNumElementos(), 2);  // the damaged archive is left out
}

TEST_F(ArchivosTest, ReopeningTheRootClosesTheOldArchives) {
    Abrir(true);
    prueba::CarpetaTemporal otra;
    otra.Escribir("Def/Otro.dat", "otro");
    // No CerrarArchivos comes first: opening another root must itself drop the old archives. The
    // new root has none, so B.dat, which was only in archives, is gone.
    ASSERT_EQ(AbrirArchivos(otra.Ruta().c_str()), 0);
    EXPECT_EQ(DarArchivos().DarNumElementos(), 0);
    EXPECT_STREQ(DarRaizDatos(), otra.Ruta().c_str());
    EXPECT_EQ(Contenido("Def\\Otro.dat"), "otro");
    EXPECT_EQ(Contenido("Def\\B.dat"), "(null)");
    char base[kTamRuta];
    DarDirectorioBase(base);
    EXPECT_FALSE(std::string(base).empty());
}

TEST(RutasBajoRaiz, AbsoluteNamesStayAndRelativeOnesMayNotClimbOut) {
    PonerRaizDatos("/juego/Data");
    struct Caso {
        const char* nombre;
        int resultado;
        const char* ruta;
    } casos[] = {
        {"Def\\A.dat", 0, "/juego/Data\\Def\\A.dat"},
        {"/otro/sitio.dat", 0, "/otro/sitio.dat"},
        {"\\otro\\sitio.dat", 0, "\\otro\\sitio.dat"},
        {"Def\\..\\A.dat", 0, "/juego/Data\\Def\\..\\A.dat"},
        {"..\\A.dat", 1, ""},
        {"", 1, ""},
    };
    for (const Caso& caso : casos) {
        char ruta[kTamRuta] = "";
        EXPECT_EQ(RutaBajoRaiz(caso.nombre, ruta, sizeof ruta), caso.resultado) << caso.nombre;
        if (caso.resultado == 0) {
            EXPECT_STREQ(ruta, caso.ruta);
        }
    }
    // The joined path takes 11 + 1 + 9 = 21 characters and a terminator, so eight bytes cannot
    // hold it and the call fails.
    char corto[8];
    EXPECT_EQ(RutaBajoRaiz("Def\\A.dat", corto, sizeof corto), 1);
    // The prefix matches whatever its case, but it must end at a separator: DataX merely begins
    // like Data and is not under the root.
    EXPECT_STREQ(QuitarPrefijoRaiz("/JUEGO/data/Def\\A.dat"), "Def\\A.dat");
    EXPECT_EQ(QuitarPrefijoRaiz("/juego/DataX\\A.dat"), nullptr);
    EXPECT_TRUE(EsRutaAbsoluta("c:\\juego"));
    EXPECT_FALSE(EsRutaAbsoluta("Def\\A.dat"));
    // The root outlives the test, so it is cleared for those that follow.
    PonerRaizDatos("");
}

}  // namespace
