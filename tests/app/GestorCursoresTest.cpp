#include "app/GestorCursores.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/SistemaFicheros.h"
#include "base/ZipFixture.h"

namespace {

// One *CURSOR block of a cursor file.
std::string Bloque(const std::string& cuerpo) {
    return "\t*CURSOR\r\n\t{\r\n" + cuerpo + "\t}\r\n";
}

std::string FicheroCursores(const std::string& bloques) {
    return "// Cursores de prueba\r\n{\r\n" + bloques + "}\r\n";
}

// A manager over its own data root, without a display: it reads files and keeps the tooltip.
class GestorCursoresTest : public testing::Test {
protected:
    void SetUp() override {
        raizAnterior_ = DarRaizDatos();
        PonerRaizDatos(carpeta_.Ruta().c_str());
        ASSERT_EQ(gestor_.Init(0), 0);
    }
    void TearDown() override {
        gestor_.End();
        PonerRaizDatos(raizAnterior_.c_str());
    }

    void Cargar(const std::string& nombre, const std::string& bloques) {
        carpeta_.Escribir("Def/" + nombre, FicheroCursores(bloques));
        gestor_.CargarFichero(("Def\\" + nombre).c_str());
    }

    prueba::CarpetaTemporal carpeta_;
    std::string raizAnterior_;
    CGestorCursores gestor_;
};

TEST(NombresCursor, EveryTableNameIsItsOwnCanonicalStringInAnyLetterCase) {
    ASSERT_STREQ(NombreCursor(0), "ICONO_DEFECTO");
    ASSERT_STREQ(NombreCursor(kNumNombresCursor - 1), "ENTRAR_PUEBLO");
    EXPECT_EQ(NombreCursor(kNumNombresCursor), nullptr);
    for (int32_t i = 0; i < kNumNombresCursor; ++i) {
        const char* nombre = NombreCursor(i);
        std::string minusculas = nombre;
        for (char& c : minusculas) {
            c = char(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(NombreCanonicoCursor(nombre), nombre);
        EXPECT_EQ(NombreCanonicoCursor(minusculas.c_str()), nombre) << minusculas;
    }
    EXPECT_EQ(NombreCanonicoCursor("FLECHA"), nullptr);
    EXPECT_EQ(NombreCanonicoCursor(nullptr), nullptr);
}

TEST_F(GestorCursoresTest, ABlockGivesItsPictureUnderTheCursorFolderItsNameAndHotSpot) {
    Cargar("Menu.dat", Bloque("\t\t*NOMBRE \"flecha_menu\"\r\n\t\t*FICHERO \"Flecha.tga\"\r\n"
                              "\t\t*HOTSPOT 3 5\r\n\t\t*OTRA 7\r\n") +
                           "\t*OTRO 1\r\n" + Bloque("\t\t*NOMBRE \"NORMAL\"\r\n"));
    ASSERT_EQ(gestor_.DarNumCursores(), 2);
    const TCursor* flecha = gestor_.DarCursor(0);
    EXPECT_STREQ(flecha->fichero, "Cursores\\Flecha.tga");
    EXPECT_STREQ(flecha->ficheroMonocromo, "Cursores\\Flecha.tga");
    EXPECT_EQ(flecha->nombre, NombreCanonicoCursor("FLECHA_MENU"));
    EXPECT_EQ(flecha->hotspotX, 3);
    EXPECT_EQ(flecha->hotspotY, 5);
    const TCursor* normal = gestor_.DarCursor(1);
    EXPECT_EQ(normal->hotspotX, 0);
    EXPECT_EQ(normal->hotspotY, 0);
    EXPECT_STREQ(normal->fichero, "");
}

// The first record of a name wins, within a file and across the files loaded after it; a later
// load only appends.
TEST_F(GestorCursoresTest, TheFirstRecordOfANameWinsAcrossBothFiles) {
    Cargar("Menu.dat", Bloque("\t\t*NOMBRE \"FLECHA_MENU\"\r\n\t\t*FICHERO \"Menu.tga\"\r\n") +
                           Bloque("\t\t*NOMBRE \"FLECHA_MENU\"\r\n\t\t*FICHERO \"Otra.tga\"\r\n"));
    Cargar("Juego.dat", Bloque("\t\t*NOMBRE \"FLECHA_MENU\"\r\n\t\t*FICHERO \"Juego.tga\"\r\n") +
                            Bloque("\t\t*NOMBRE \"MOVER\"\r\n\t\t*FICHERO \"Mover.tga\"\r\n"));
    EXPECT_EQ(gestor_.DarNumCursores(), 4);
    gestor_.PonerCursor(NombreCanonicoCursor("FLECHA_MENU"));
    EXPECT_STREQ(gestor_.DarImagenActual(), "Cursores\\Menu.tga");
    gestor_.PonerCursor("mover");
    EXPECT_STREQ(gestor_.DarImagenActual(), "Cursores\\Mover.tga");
}

// The hot spot is the pixel that points: the picture starts that far up and left of the mouse.
TEST_F(GestorCursoresTest, TheSoftwareCursorStartsAtTheMouseLessItsHotSpot) {
    Cargar("Menu.dat", Bloque("\t\t*NOMBRE \"MOVER\"\r\n\t\t*FICHERO \"Mover.tga\"\r\n"
                              "\t\t*HOTSPOT 15 12\r\n"));
    gestor_.PonerPosicion(100, 50);
    int32_t x = 0, y = 0;
    gestor_.DarEsquinaCursor(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    gestor_.PonerCursor("MOVER");
    gestor_.DarEsquinaCursor(&x, &y);
    EXPECT_EQ(x, 85);
    EXPECT_EQ(y, 38);
}

// A name outside the table is kept as no name: only a request without a name reaches it, and a
// request of a name no record has leaves no cursor.
TEST_F(GestorCursoresTest, SelectionByName) {
    Cargar("Juego.dat", Bloque("\t\t*NOMBRE \"SIN_TABLA\"\r\n\t\t*FICHERO \"Fuera.tga\"\r\n") +
                            Bloque("\t\t*NOMBRE \"ATACAR\"\r\n\t\t*FICHERO \"Atacar.tga\"\r\n"));
    struct TCaso {
        const char* nombre;
        const char* imagen;
    };
    const TCaso casos[] = {
        {"ATACAR", "Cursores\\Atacar.tga"},
        {"SIN_TABLA", ""},
        {nullptr, "Cursores\\Fuera.tga"},
        {"MOVER", ""},
    };
    for (const TCaso& caso : casos) {
        gestor_.PonerCursor(caso.nombre);
        SCOPED_TRACE(caso.nombre != nullptr ? caso.nombre : "null");
        EXPECT_STREQ(gestor_.DarImagenActual(), caso.imagen);
        EXPECT_EQ(gestor_.DarCursorActual() != nullptr, caso.imagen[0] != '\0');
    }
}

// *MONOCROMO names a picture as *FICHERO does; the monochrome flag selects it.
TEST_F(GestorCursoresTest, TheMonochromeFlagSelectsTheMonochromePicture) {
    Cargar("Juego.dat", Bloque("\t\t*NOMBRE \"MOVER\"\r\n\t\t*FICHERO \"Mover.tga\"\r\n"
                               "\t\t*MONOCROMO \"MoverMono.tga\"\r\n"));
    gestor_.PonerCursor("MOVER");
    EXPECT_STREQ(gestor_.DarImagenActual(), "Cursores\\Mover.tga");
    gestor_.PonerFlags(kCursorMonocromo);
    gestor_.PonerCursor("MOVER");
    EXPECT_STREQ(gestor_.DarImagenActual(), "Cursores\\MoverMono.tga");
}

// "Cursores\" and a 255-character picture name do not fit the record's 256 bytes: the name is cut.
TEST_F(GestorCursoresTest, ALongPictureNameIsCutToTheRecord) {
    const std::string largo(255, 'a');
    Cargar("Juego.dat", Bloque("\t\t*NOMBRE \"AVISO\"\r\n\t\t*FICHERO \"" + largo + "\"\r\n"));
    ASSERT_EQ(gestor_.DarNumCursores(), 1);
    const std::string fichero = gestor_.DarCursor(0)->fichero;
    EXPECT_EQ(fichero.size(), size_t(kLongFicheroCursor - 1));
    EXPECT_EQ(fichero, "Cursores\\" + largo.substr(0, kLongFicheroCursor - 1 - 9));
}

TEST_F(GestorCursoresTest, AFileThatCannotBeOpenedAddsNothingAndEndForgetsEverything) {
    gestor_.CargarFichero("Def\\NoEsta.dat");
    EXPECT_EQ(gestor_.DarNumCursores(), 0);
    Cargar("Juego.dat", Bloque("\t\t*NOMBRE \"NORMAL\"\r\n\t\t*FICHERO \"Flecha.tga\"\r\n"));
    gestor_.PonerCursor("NORMAL");
    gestor_.End();
    EXPECT_FALSE(gestor_.EstaIniciado());
    EXPECT_EQ(gestor_.DarNumCursores(), 0);
    EXPECT_EQ(gestor_.DarCursorActual(), nullptr);
    ASSERT_EQ(gestor_.Init(kCursorHardware), 0);
    EXPECT_EQ(gestor_.DarFlags(), kCursorHardware);
    EXPECT_TRUE(gestor_.SigueRaton());
}

// The id of the shown tooltip only grows: a stale id never removes a newer tooltip, -1 removes
// any, and a change reaches only the current one.
TEST_F(GestorCursoresTest, TooltipIds) {
    const int32_t primero = gestor_.PonerTooltip(u"uno", 10, 10, 1, 2, 3);
    const int32_t segundo = gestor_.PonerTooltip(u"dos", 10, 10, 1, 2, 3);
    EXPECT_EQ(segundo, primero + 1);
    EXPECT_EQ(gestor_.QuitarTooltip(primero), primero);
    EXPECT_EQ(std::u16string(gestor_.DarTextoTooltip()), u"dos");
    gestor_.CambiarTooltip(primero, u"viejo", 0, 0, 0);
    EXPECT_EQ(std::u16string(gestor_.DarTextoTooltip()), u"dos");
    gestor_.CambiarTooltip(segundo, u"tres", 0, 0, 0);
    EXPECT_EQ(std::u16string(gestor_.DarTextoTooltip()), u"tres");
    EXPECT_EQ(gestor_.QuitarTooltip(segundo), 0);
    EXPECT_FALSE(gestor_.HayTooltip());
    EXPECT_EQ(gestor_.DarIdTooltip(), segundo + 1);
    gestor_.PonerTooltip(u"cuatro", 0, 0, 0, 0, 0);
    EXPECT_EQ(gestor_.QuitarTooltip(-1), 0);
    EXPECT_FALSE(gestor_.HayTooltip());
}

// A timed tooltip lives its count of logic steps; an untimed one stays.
TEST_F(GestorCursoresTest, ATimedTooltipGoesAfterItsLife) {
    gestor_.PonerTooltip(u"pista", 10, 10, 1, 2, 3);
    gestor_.PonerVidaTooltip(CGestorCursores::kVidaTooltipGUI);
    for (int32_t paso = 1; paso < CGestorCursores::kVidaTooltipGUI; ++paso) {
        gestor_.ContarTooltip();
        ASSERT_TRUE(gestor_.HayTooltip()) << paso;
    }
    gestor_.ContarTooltip();
    EXPECT_FALSE(gestor_.HayTooltip());
    gestor_.PonerTooltip(u"fija", 10, 10, 1, 2, 3);
    for (int32_t paso = 0; paso < 2 * CGestorCursores::kVidaTooltipGUI; ++paso) {
        gestor_.ContarTooltip();
    }
    EXPECT_TRUE(gestor_.HayTooltip());
}

// The tooltip's lower right corner sits at its anchor, moved only as far as the screen needs.
// A text of 40 x 12 measured at the origin with its top 10 above the baseline, on 640 x 480.
TEST(ColocarTooltip, TheBoxStaysOnTheScreen) {
    struct TCaso {
        const char* nombre;
        int32_t x, y;
        int32_t cajaX0, cajaY0, cajaX1, cajaY1;
        int32_t textoX, textoY;
    };
    const TCaso casos[] = {
        {"en medio", 300, 200, 256, 184, 304, 204, 260, 198},
        {"en x = 0", 0, 200, 0, 184, 48, 204, 4, 198},
        {"en el borde derecho", 640, 200, 592, 184, 640, 204, 596, 198},
        {"en y = 0", 300, 0, 256, 0, 304, 20, 260, 14},
        {"en el borde inferior", 300, 480, 256, 460, 304, 480, 260, 474},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const TColocacionTooltip c = ColocarTooltip(caso.x, caso.y, 0, -10, 40, 12, 640, 480);
        EXPECT_EQ(c.cajaX0, caso.cajaX0);
        EXPECT_EQ(c.cajaY0, caso.cajaY0);
        EXPECT_EQ(c.cajaX1, caso.cajaX1);
        EXPECT_EQ(c.cajaY1, caso.cajaY1);
        EXPECT_EQ(c.textoX, caso.textoX);
        EXPECT_EQ(c.textoY, caso.textoY);
        // The frame lies one pixel inside the box on the left and top, two on the right and
        // bottom.
        EXPECT_EQ(c.marcoX0, c.cajaX0 + 1);
        EXPECT_EQ(c.marcoY0, c.cajaY0 + 1);
        EXPECT_EQ(c.marcoX1, c.cajaX1 - 2);
        EXPECT_EQ(c.marcoY1, c.cajaY1 - 2);
    }
}

}  // namespace
