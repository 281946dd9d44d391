// Hardware cursors on the recording backend: pictures from a reader of made-up images, the
// cursors the graphics system is asked to make and show, and a device loss and restore.
#include "render/cursor/CursoresHardware.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/GfxRecording.h"
#include "render/device/DisplayDevice.h"
#include "render/device/DispositivoGrabacion.h"
#include "render/textures/LectorImagenes.h"

namespace {

using plat::RecordingGfx;

// Side in pixels of a picture accepted as a cursor here; the refusal test below tries one of 16.
// At four bytes per pixel a picture holds 4096 bytes.
constexpr int32_t kLado = 32;

// The size and depth are kept apart from the bytes, so a test can claim a wrong size or depth
// without rebuilding the picture.
struct TImagenCursor {
    int32_t ancho = kLado, alto = kLado, bits = 32;
    std::vector<uint8_t> bgra;
};

// A picture of one colour and alpha (B, G, R, A bytes).
TImagenCursor Uniforme(uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    TImagenCursor imagen;
    for (int i = 0; i < kLado * kLado; i++) {
        imagen.bgra.insert(imagen.bgra.end(), {b, g, r, a});
    }
    return imagen;
}

// Reads the pictures it was given and counts what it is asked.
class CLectorPrueba : public CLectorImagenes {
public:
    int DarInfo(const char* nombre, int32_t* ancho, int32_t* alto, int32_t* bits) override {
        ++infos;
        const auto encontrada = imagenes.find(nombre);
        // An unknown name gives 1 and leaves the outputs untouched. The refusal test expects this
        // same 1 back from DarCursor.
        if (encontrada == imagenes.end()) {
            return 1;
        }
        *ancho = encontrada->second.ancho;
        *alto = encontrada->second.alto;
        *bits = encontrada->second.bits;
        return 0;
    }
    int Leer(const char* nombre, void* pixeles) override {
        // Throws for an unknown name, so DarInfo must have accepted the name first. The whole of
        // bgra is copied, and the target needs room for it.
        const std::vector<uint8_t>& bgra = imagenes.at(nombre).bgra;
        std::copy(bgra.begin(), bgra.end(), static_cast<uint8_t*>(pixeles));
        return 0;
    }

    std::map<std::string, TImagenCursor> imagenes;
    // Counts failed questions too. A count that stays put shows that a cursor was reused without
    // asking the reader again.
    int infos = 0;
};

// Stands in for the window and keeps the system cursor requests in order, so tests can check both
// their number and their values.
class CVentanaPrueba : public IServiciosVentana {
public:
    void RefrescarTeclasEspeciales() override {}
    void MostrarCursorSistema(bool mostrar) override { mostrados.push_back(mostrar); }

    std::vector<bool> mostrados;
};

// Runs the cursors on a recording device with two opaque pictures ready. The cursors are declared
// last and so destroyed first, while the device, reader and window they were given still exist.
class CursoresHardwareTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(dispositivo.Iniciar(), 0);
        lector.imagenes["flecha.tga"] = Uniforme(0x10, 0x20, 0x30, 255);
        lector.imagenes["mano.tga"] = Uniforme(0x40, 0x50, 0x60, 255);
    }
    // Also runs after the test that has already called End, so a second End must do no harm.
    void TearDown() override { cursores.End(); }

    // Left to each test because the mode differs and some add pictures first. The log is cleared
    // at the end, so a test sees only the calls made after Init.
    void Iniciar(bool monocromo) {
        ASSERT_EQ(cursores.Init(&lector, &dispositivo.DarRenderDevice(), dispositivo.DarSistema(),
                                &ventana, monocromo),
                  0);
        RecordingGfx::Log().clear();
    }
    static const plat::Cursor* Mostrado() { return RecordingGfx::ShownCursor().get(); }

    prueba::CDispositivoGrabacion dispositivo;
    CLectorPrueba lector;
    CVentanaPrueba ventana;
    CCursoresHardware cursores;
};

TEST_F(CursoresHardwareTest, OneNameSelectedTwiceMakesOneCursor) {
    Iniciar(false);
    const TPuntoCaliente punto{3, 4};
    cursores.PonerCursor("flecha.tga", nullptr, &punto);
    // No hot spot is given this time, and the one stored with the cursor stays: the log shows 3,4
    // again with no second creation. The first selection of mano.tga has none stored and gets 0,0.
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    cursores.PonerCursor("mano.tga", nullptr, nullptr);
    EXPECT_EQ(cursores.DarNumCursores(), 2);
    EXPECT_EQ(lector.infos, 2);
    EXPECT_EQ(RecordingGfx::Log(),
              (std::vector<std::string>{"CreateColorCursor 3 4", "SetCursor color 3,4",
                                        "SetCursor color 3,4", "CreateColorCursor 0 0",
                                        "SetCursor color 0,0"}));
    EXPECT_EQ(ventana.mostrados, (std::vector<bool>{true, true, true}));
}

TEST_F(CursoresHardwareTest, AnAllOpaqueMonochromePictureIsAWhiteSquare) {
    Iniciar(true);
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    ASSERT_NE(Mostrado(), nullptr);
    EXPECT_TRUE(Mostrado()->Monochrome());
    // The picture's own colour leaves no trace in monochrome; an opaque pixel comes out white.
    EXPECT_EQ(Mostrado()->Pixels(), std::vector<uint32_t>(kLado * kLado, 0xFFFFFFFF));
}

TEST_F(CursoresHardwareTest, PixelsShowFromAlpha128Up) {
    TImagenCursor imagen = Uniforme(0x11, 0x22, 0x33, 127);
    // Byte 4 * 5 + 3 = 23 is the alpha of pixel 5. It alone reaches 128, while its neighbour,
    // pixel 4, stays at 127.
    imagen.bgra[4 * 5 + 3] = 128;
    lector.imagenes["borde.tga"] = imagen;
    for (bool monocromo : {false, true}) {
        // The second pass calls Init again without End in between, and the same name must then
        // give a monochrome cursor, not the colour one from the first pass.
        Iniciar(monocromo);
        cursores.PonerCursor("borde.tga", nullptr, nullptr);
        ASSERT_NE(Mostrado(), nullptr);
        EXPECT_EQ(Mostrado()->Pixels()[4], 0u) << monocromo;
        // The bytes 0x11, 0x22, 0x33 are blue, green and red, so they read 0x332211 as a number,
        // and the alpha of 128 becomes a full 0xFF.
        EXPECT_EQ(Mostrado()->Pixels()[5], monocromo ? 0xFFFFFFFFu : 0xFF332211u);
    }
}

TEST_F(CursoresHardwareTest, ALossAndRestoreBringBackTheCursorAndItsHotSpot) {
    Iniciar(false);
    const TPuntoCaliente punto{7, 9};
    cursores.PonerCursor("mano.tga", nullptr, &punto);
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    cursores.PonerCursor("mano.tga", nullptr, nullptr);
    // Only the device is told of the loss. That the cursors empty themselves shows that Init
    // registered them with it.
    dispositivo.DarRenderDevice().Perder();
    EXPECT_EQ(cursores.DarNumCursores(), 0);
    EXPECT_TRUE(cursores.DarNombreActual().empty());
    RecordingGfx::Log().clear();
    ASSERT_EQ(cursores.Restaurar(dispositivo.DarRenderDevice(), *dispositivo.DarSistema()), 0);
    EXPECT_EQ(cursores.DarNombreActual(), "mano.tga");
    // Two cursors existed before the loss, but only the selected one is made again. Its hot spot
    // 7,9 outlives the loss although the last selection gave none.
    EXPECT_EQ(cursores.DarNumCursores(), 1);
    EXPECT_EQ(RecordingGfx::Log(),
              (std::vector<std::string>{"CreateColorCursor 7 9", "SetCursor color 7,9"}));
    // Nothing selected before the loss: nothing after.
    cursores.PonerCursor(nullptr, nullptr, nullptr);
    cursores.Liberar();
    ASSERT_EQ(cursores.Restaurar(dispositivo.DarRenderDevice(), *dispositivo.DarSistema()), 0);
    EXPECT_EQ(Mostrado(), nullptr);
}

TEST_F(CursoresHardwareTest, NoNameHidesTheCursorAndLeavesTheSystemCursorShown) {
    Iniciar(false);
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    cursores.PonerCursor(nullptr, nullptr, nullptr);
    EXPECT_EQ(Mostrado(), nullptr);
    // The single entry comes from selecting flecha.tga; hiding asks nothing of the window. The
    // hidden cursor also stays in the table, ready to be selected again.
    EXPECT_EQ(ventana.mostrados, std::vector<bool>{true});
    EXPECT_EQ(cursores.DarNumCursores(), 1);
}

TEST_F(CursoresHardwareTest, PicturesThatAreNoCursorAreRefusedAndShowNone) {
    TImagenCursor pequena = Uniforme(0, 0, 0, 255);
    pequena.ancho = pequena.alto = 16;
    TImagenCursor sinAlfa = Uniforme(0, 0, 0, 255);
    sinAlfa.bits = 24;
    lector.imagenes["pequena.tga"] = pequena;
    lector.imagenes["sinAlfa.tga"] = sinAlfa;
    Iniciar(false);
    // The first two are refused by their claimed size and depth, and the third fails with the
    // reader's own code.
    const struct {
        const char* nombre;
        int32_t error;
    } casos[] = {{"pequena.tga", kErrorImagenCursor},
                 {"sinAlfa.tga", kErrorImagenCursor},
                 {"falta.tga", 1}};
    for (const auto& caso : casos) {
        // A valid cursor is shown first in each round, so the null check at the end proves that
        // selecting a refused name takes it away.
        cursores.PonerCursor("flecha.tga", nullptr, nullptr);
        std::shared_ptr<plat::Cursor> cursor;
        EXPECT_EQ(cursores.DarCursor(caso.nombre, &cursor, nullptr), caso.error) << caso.nombre;
        EXPECT_EQ(cursor, nullptr);
        cursores.PonerCursor(caso.nombre, nullptr, nullptr);
        EXPECT_EQ(Mostrado(), nullptr) << caso.nombre;
    }
    // Refused names leave no entry; flecha.tga is the only one, though it was selected three
    // times.
    EXPECT_EQ(cursores.DarNumCursores(), 1);
}

TEST_F(CursoresHardwareTest, AColourCursorMadeWhileTheDisplayIsLostStaysEmpty) {
    Iniciar(false);
    dispositivo.DarSistema()->LoseSurfaces();
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    // The entry is counted even though the backend was not asked to create anything, so a count of
    // 1 does not mean that there is a cursor to show.
    EXPECT_EQ(cursores.DarNumCursores(), 1);
    EXPECT_EQ(Mostrado(), nullptr);
    EXPECT_TRUE(RecordingGfx::Calls("CreateColorCursor").empty());
}

TEST_F(CursoresHardwareTest, EndShowsNoCursorAndUnregisters) {
    Iniciar(false);
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    cursores.End();
    EXPECT_FALSE(cursores.EstaIniciado());
    EXPECT_EQ(Mostrado(), nullptr);
    // The result 1 means that the device no longer had the cursors in its list, because End had
    // already taken them out.
    EXPECT_EQ(dispositivo.DarRenderDevice().QuitarRecurso(&cursores), 1);
    // Selecting after the end does nothing.
    cursores.PonerCursor("flecha.tga", nullptr, nullptr);
    EXPECT_EQ(Mostrado(), nullptr);
}

}  // namespace
