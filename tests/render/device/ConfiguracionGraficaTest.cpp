// The start's graphics settings on the recording backend: the card database's words for the
// card's ids, the free texture memory and the command line; and a settings word applied to the
// display and render devices.
#include "render/device/ConfiguracionGrafica.h"

#include <gtest/gtest.h>
#include <strings.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/SistemaFicheros.h"
#include "platform/GfxRecording.h"
#include "render/draw/PantallaPrueba.h"

namespace {

using plat::RecordingGfx;

constexpr uint32_t kMB = 1u << 20;

// The command line of a test: the options named, matched without regard to letter case.
class COpcionesPrueba : public IOpcionesLineaComandos {
public:
    explicit COpcionesPrueba(std::vector<std::string> nombres) : nombres(std::move(nombres)) {}
    bool HayOpcion(const char* nombre) const override {
        for (const std::string& n : nombres) {
            if (strcasecmp(n.c_str(), nombre) == 0) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<std::string> nombres;
};

// Gives each test an empty data folder of its own and a screen on the recording backend, so the
// results depend on the card, memory and database the test sets up and not on the machine.
class ConfiguracionGraficaTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's folder.
        carpeta = std::filesystem::temp_directory_path() /
                  ("varnholt-configuracion-" + std::to_string(getpid()));
        std::filesystem::create_directories(carpeta / "misc");
        raizAnterior = DarRaizDatos();
        PonerRaizDatos(carpeta.c_str());
        ASSERT_EQ(pantalla.IniciarGrabacion(), 0);
    }
    void TearDown() override {
        // The old root comes back before the folder is deleted, so the data root never names a
        // folder that is gone.
        PonerRaizDatos(raizAnterior.c_str());
        std::filesystem::remove_all(carpeta);
    }

    void EscribirBaseDatos(const std::string& contenido) {
        // Binary mode keeps the \r\n line ends exactly as the test wrote them.
        std::ofstream(carpeta / "misc" / "dataBaseCards.dat", std::ios::binary) << contenido;
    }
    CConfiguracionGrafica Detectar(std::vector<std::string> opciones) {
        // The command line ends with this function while the configuration is returned, so the
        // configuration must not need it afterwards.
        const COpcionesPrueba linea(std::move(opciones));
        CConfiguracionGrafica configuracion;
        EXPECT_EQ(configuracion.Detectar(&pantalla.display, &linea), 0);
        EXPECT_TRUE(configuracion.EstaDetectada());
        return configuracion;
    }

    std::filesystem::path carpeta;
    std::string raizAnterior;
    prueba::CPantallaPrueba pantalla;
};

TEST_F(ConfiguracionGraficaTest, FreeTextureMemoryAndTheCommandLineMakeTheSettings) {
    // Texture management is on unless notextureManage is given, and that option counts only with
    // enough memory: at 8 MB it is obeyed, at 6 MB it is ignored. At 4 MB low textures are added
    // too, at 5 MB not yet.
    const struct {
        uint32_t memoria;
        std::vector<std::string> opciones;
        uint32_t ajustes;
    } casos[] = {
        {64 * kMB, {}, kAjusteGestionTexturas},
        {64 * kMB, {"notextureManage"}, 0},
        {8 * kMB, {"NOTEXTUREMANAGE"}, 0},
        {6 * kMB, {"notextureManage"}, kAjusteGestionTexturas},
        {5 * kMB, {"notextureManage"}, kAjusteGestionTexturas},
        {4 * kMB, {"notextureManage"}, kAjusteGestionTexturas | kAjusteTexturasBajas},
        // The later sub-pixel option wins, whatever order the command line gives them in.
        {64 * kMB, {"subpixelFSAA", "subpixelDX"}, kAjusteGestionTexturas | kAjusteSubpixelFSAA},
        {64 * kMB, {"subpixelOGL"}, kAjusteGestionTexturas | kAjusteSubpixelOGL},
        {64 * kMB,
         {"lowQuality", "noMipMap", "bltFullScreen", "swCursor", "monocromoCursor"},
         kAjusteGestionTexturas | kAjusteTexturasBajas | kAjusteSinMipmap |
             kAjusteBltPantallaCompleta | kAjusteCursorSoftware | kAjusteCursorMonocromo},
    };
    for (const auto& caso : casos) {
        // Detection reads the free memory from the backend, so it has to be set before Detectar.
        RecordingGfx::Config().videoMemory = caso.memoria;
        const CConfiguracionGrafica configuracion = Detectar(caso.opciones);
        EXPECT_EQ(configuracion.DarAjustes(), caso.ajustes)
            << caso.memoria / kMB << " MB, " << caso.opciones.size() << " options";
        // The option bits come from the card database, and this test writes none.
        EXPECT_EQ(configuracion.DarOpciones(), 0u);
    }
}

TEST_F(ConfiguracionGraficaTest, TheCardsIdsFindItsWordsAndTextureManagementComesBack) {
    // HQ_AGUA stands before the card's ids and holds for other cards as well. What follows the ids
    // belongs to card 0x121A/0x5 alone.
    EscribirBaseDatos("{\r\n*OPT HQ_AGUA\r\n*VENDOR 0x121A\r\n*DEVICE 0x5\r\n"
                      "*SETTING TEXTURE_MANAGE 0\r\n*SETTING SUBPIXEL_OGL\r\n"
                      "*OPT LOW_MESH\r\n}\r\n");
    RecordingGfx::Config().vendorId = 0x121A;
    RecordingGfx::Config().deviceId = 0x5;
    CConfiguracionGrafica configuracion = Detectar({});
    // The database turned texture management off, but without notextureManage on the command line
    // detection turns it on again.
    EXPECT_EQ(configuracion.DarAjustes(), kAjusteSubpixelOGL | kAjusteGestionTexturas);
    EXPECT_EQ(configuracion.DarOpciones(), kOpcionAguaAlta | kOpcionMallaBaja);
    // Now the option agrees with the database, so management stays off and the sub-pixel setting
    // is all that is left.
    configuracion = Detectar({"notextureManage"});
    EXPECT_EQ(configuracion.DarAjustes(), kAjusteSubpixelOGL);
    // Another card gets the defaults.
    RecordingGfx::Config().deviceId = 0x6;
    EXPECT_EQ(Detectar({}).DarOpciones(), kOpcionAguaAlta);
}

TEST_F(ConfiguracionGraficaTest, WithoutACommandLineTextureManagementIsOn) {
    CConfiguracionGrafica configuracion;
    // A null command line is accepted and gives the same result as one without options.
    EXPECT_EQ(configuracion.Detectar(&pantalla.display, nullptr), 0);
    EXPECT_EQ(configuracion.DarAjustes(), kAjusteGestionTexturas);
}

TEST_F(ConfiguracionGraficaTest, ApplyingASettingsWordSetsTheDevicesAndClearsNothing) {
    CRenderDevice& device = *pantalla.DarRenderDevice();
    // With several sub-pixel bits set, OpenGL and FSAA each win over DX. A word with none of them
    // gives DX.
    const struct {
        uint32_t ajustes;
        int32_t subpixel;
    } modos[] = {
        {0, kSubpixelDX},
        {kAjusteSubpixelDX, kSubpixelDX},
        {kAjusteSubpixelOGL | kAjusteSubpixelDX, kSubpixelOpenGL},
        {kAjusteSubpixelDX | kAjusteSubpixelFSAA, kSubpixelFSAA},
    };
    for (const auto& modo : modos) {
        AplicarConfiguracionGrafica(&pantalla.display, modo.ajustes);
        EXPECT_EQ(device.DarModoSubpixel(), modo.subpixel) << std::hex << modo.ajustes;
    }
    // The words so far held sub-pixel bits alone, so the other settings must still be off. This is
    // also the starting point for the check below.
    EXPECT_FALSE(device.DarGestionTexturas());
    EXPECT_EQ(device.DarFlagsCalidad() & (kCalidadTexturasBajas | kCalidadSinMipmap), 0u);
    EXPECT_FALSE(pantalla.display.DarBltPantallaCompleta());

    AplicarConfiguracionGrafica(&pantalla.display, kAjusteGestionTexturas | kAjusteTexturasBajas |
                                                       kAjusteSinMipmap |
                                                       kAjusteBltPantallaCompleta);
    // Bits are only ever added: applying 0 after a full word leaves texture management, both
    // quality flags and the full-screen blit on. A caller cannot switch them off by applying a
    // word without them.
    AplicarConfiguracionGrafica(&pantalla.display, 0);
    EXPECT_TRUE(device.DarGestionTexturas());
    EXPECT_EQ(device.DarFlagsCalidad() & (kCalidadTexturasBajas | kCalidadSinMipmap),
              kCalidadTexturasBajas | kCalidadSinMipmap);
    EXPECT_TRUE(pantalla.display.DarBltPantallaCompleta());
}

}  // namespace
