// The loading screen's progress bar: the timing files recorded and replayed, the game-setup load,
// the restore display and the save-and-load bar, over a small data root and a recording screen.
#include "app/PantallaCarga.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../tools/PantallasCargaMuestra.h"
#include "app/Aplicacion.h"
#include "app/BucleAplicacion.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/ServiciosPantalla.h"
#include "base/Fichero.h"
#include "base/ImagenBmp.h"
#include "base/SistemaFicheros.h"
#include "render/device/ServiciosRestauracion.h"
#include "tests/app/MisionMuestraPrueba.h"
#include "world/IPantallaCarga.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMision = "Misiones\\Romanos\\Romanos01.MSS";
// The name is built from the mission's base name, the variant and "MIS": Romanos01 with variant 1
// gives Romanos01_1MIS, even though the mission file itself ends in MSS.
constexpr const char* kFicheroMision = "temp\\Romanos01_1MIS.ldr";
// With a bar 100 columns wide, the expected columns in these tests read directly as percentages.
constexpr int32_t kAnchoBarra = 100;
constexpr int32_t kAltoBarra = 8;

// The module takes its clock as a plain function, which can't carry state, so the time lives in a
// global that the tests move by hand.
uint32_t g_ahora = 0;
uint32_t Reloj() {
    return g_ahora;
}

// One draw as the screen got it: the bar's columns and, for a restore, its picture.
struct TDibujado {
    // For a load step, the columns of the bar that are filled; a restore's opening picture is
    // recorded with 0.
    int32_t columnas = 0;
    std::string imagen;
    bool operator==(const TDibujado&) const = default;
};

// Stands in for the screen and keeps what each draw call asked for. Texts are copied into strings,
// so the checks don't depend on how long the caller's pointers live, and a null text is stored as
// an empty one.
class CPantallaGrabada : public IDibujoPantallaCarga {
public:
    int32_t DarAnchoPantalla() override { return 1024; }
    void Dibujar(const TDibujoCarga& dibujo) override {
        dibujos.push_back({dibujo.columnas, dibujo.imagen != nullptr ? dibujo.imagen : ""});
        // Only the last draw's bar and position are kept, so a test must cause a draw before it
        // looks at them.
        barra = dibujo.barra != nullptr ? dibujo.barra : "";
        posicion = {dibujo.x, dibujo.y};
    }
    void Liberar() override { liberadas++; }

    std::vector<TDibujado> dibujos;
    std::string barra;
    std::pair<int32_t, int32_t> posicion;
    int liberadas = 0;
};

// The pair count is passed apart from the list so that a test can write a header that disagrees
// with the pairs that follow, such as a count of 5 over a single pair.
std::vector<uint8_t> Tiempos(int32_t total, int32_t pares, const std::vector<TParCarga>& lista) {
    std::vector<std::pair<int32_t, int32_t>> pasos;
    for (const TParCarga& par : lista) {
        pasos.emplace_back(par.tiempo, par.progreso);
    }
    return pantallas_carga::CodificarTiempos(total, pares, pasos);
}

// A data root with the bars of the widest class and the narrowest (the class without a display)
// and the folder "temp"; the module on a clock and a screen of the test.
class PantallaCargaTest : public testing::Test {
protected:
    // The data root has to be set before the bars are written, because EscribirBarra opens them by
    // names relative to it. The clock and the screen are in place before the module starts.
    void SetUp() override {
        const char* raiz = DarRaizDatos();
        // Kept as a copy, since the root is replaced a few lines below and TearDown has to put the
        // old one back; a null root is kept as an empty text.
        raizAnterior = raiz != nullptr ? raiz : "";
        raiz_ = fs::temp_directory_path() / ("pantalla_carga_" + std::to_string(getpid()));
        // The process number keeps parallel runs apart; clearing the folder first drops what an
        // earlier run with the same number may have left.
        fs::remove_all(raiz_);
        fs::create_directories(raiz_ / "PantallasCarga");
        fs::create_directories(raiz_ / "temp");
        PonerRaizDatos(raiz_.c_str());
        for (const char* barra : {"BARRA_1024.BMP", "BARRA_640.BMP"}) {
            EscribirBarra(std::string("PantallasCarga\\") + barra);
        }
        opcionesAnteriores = DarOpcionesAplicacion();
        g_ahora = 5000;
        PonerRelojPantallaCarga(Reloj);
        PonerDibujoPantallaCarga(&pantalla);
        IniciarPantallaCargaModulo();
    }
    // The module ends while its screen and clock are still set. Both are then taken away, because
    // the screen is a member of the fixture and dies with it.
    void TearDown() override {
        TerminarPantallaCargaModulo();
        PonerDibujoPantallaCarga(nullptr);
        PonerRelojPantallaCarga(nullptr);
        PonerOpcionesAplicacion(opcionesAnteriores);
        PonerRaizDatos(raizAnterior.c_str());
        fs::remove_all(raiz_);
    }

    // Writes a plain grey bar of 24 bits a pixel, hence 3 bytes for each of the 100 x 8 pixels.
    static void EscribirBarra(const std::string& nombre) {
        std::vector<uint8_t> pixeles(size_t(kAnchoBarra) * kAltoBarra * 3, 0x80);
        CFichero* fichero = AbrirFichero(nombre.c_str(), FICHERO_ESCRITURA_BINARIA);
        ASSERT_NE(fichero, nullptr);
        EXPECT_EQ(EscribirBMP(fichero, kAnchoBarra, kAltoBarra, 24, pixeles.data(), 0, 0), 0);
        CerrarFichero(fichero);
    }
    // Writes through the standard library rather than the game's file system, so the game's
    // backslashes have to become slashes before the name is joined to the root.
    void EscribirTiempos(const char* nombre, const std::vector<uint8_t>& bytes) const {
        std::string ruta = nombre;
        std::replace(ruta.begin(), ruta.end(), '\\', '/');
        std::ofstream(raiz_ / ruta, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    // A file that can't be opened gives an empty vector, so a missing recording fails the
    // comparison with the expected bytes.
    std::vector<uint8_t> LeerTiempos(const char* nombre) const {
        std::string ruta = nombre;
        std::replace(ruta.begin(), ruta.end(), '\\', '/');
        std::ifstream entrada(raiz_ / ruta, std::ios::binary);
        return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
    }

    fs::path raiz_;
    std::string raizAnterior;
    uint32_t opcionesAnteriores = 0;
    CPantallaGrabada pantalla;
};

// A step of the mission display at the given time.
void PasoEn(uint32_t ahora) {
    // The clock moves first, because a recording step takes its time from it.
    g_ahora = ahora;
    AvanzarProgresoCarga();
}

// The expected draws of a bar alone, without a restore's picture.
std::vector<TDibujado> Barras(std::initializer_list<int32_t> columnas) {
    std::vector<TDibujado> dibujos;
    for (int32_t c : columnas) {
        dibujos.push_back({c, ""});
    }
    return dibujos;
}

// One row of the table: the timing file to write, the calls to make and the draws they must cause,
// in order.
struct TCasoPantalla {
    const char* nombre;
    const char* fichero;  // the timing file written before, or null
    std::vector<uint8_t> tiempos;
    bool grabarLDR;
    std::function<void()> pasos;
    std::vector<TDibujado> esperados;
};

// In the mission cases a pair's column is its time x width / total, and the pair is chosen by the
// number of steps taken, counted from 0. Ending a load counts as one more step, so a pair can also
// be reached there.
TEST_F(PantallaCargaTest, TheBarFollowsTheTimingsTheRestoreAndTheSaveCounters) {
    const TCasoPantalla casos[] = {
        {"pairs that skip progress values move the bar only at those values", kFicheroMision,
         Tiempos(1000, 2, {{100, 0}, {500, 3}}), false,
         [] {
             IniciarCargaMision(kMision, 1);
             // Steps 0 to 3. Step 0 draws 100 x 100 / 1000 = 10, steps 1 and 2 have no pair, and
             // step 3 draws 50. The end is step 4, which has no pair either, so the bar stays at
             // half.
             for (uint32_t t = 5000; t < 5004; t++) {
                 PasoEn(t);
             }
             TerminarCargaMision();
         },
         Barras({10, 50})},
        {"a pair past the total draws nothing", kFicheroMision,
         Tiempos(1000, 2, {{100, 0}, {1500, 1}}), false,
         [] {
             IniciarCargaMision(kMision, 1);
             PasoEn(5000);
             // The end is step 1, whose pair lies at 1500 of 1000; it is dropped rather than drawn
             // as a full bar.
             TerminarCargaMision();
         },
         Barras({10})},
        {"a pair count past the file's end counts as no file", kFicheroMision,
         Tiempos(1000, 5, {{100, 0}}), false,
         [] {
             IniciarCargaMision(kMision, 1);
             PasoEn(5000);
             TerminarCargaMision();
         },
         {}},
        {"a total of 0 counts as no file", kFicheroMision, Tiempos(0, 1, {{0, 0}}), false,
         [] {
             // The total divides every pair's time, so a total of 0 can't place a column.
             IniciarCargaMision(kMision, 1);
             PasoEn(5000);
             TerminarCargaMision();
         },
         {}},
        {"a negative pair count counts as no file", kFicheroMision, Tiempos(1000, -1, {}), false,
         [] {
             IniciarCargaMision(kMision, 1);
             PasoEn(5000);
             TerminarCargaMision();
         },
         {}},
        {"another variant has its own file", kFicheroMision, Tiempos(1000, 1, {{1000, 0}}), false,
         [] {
             // Variant 2 looks for Romanos01_2MIS.ldr, while the file written is that of variant
             // 1.
             IniciarCargaMision(kMision, 2);
             PasoEn(5000);
             TerminarCargaMision();
         },
         {}},
        {"8 players stretch the total by 100 / 76, each created player moves 3 percent",
         "temp\\Romanos01MSS.ldr", Tiempos(760, 1, {{760, 0}}), false,
         [] {
             // The 8 players take 8 x 3 = 24 percent, which leaves 76 to the world. The total of
             // 760 becomes 760 x 100 / 76 = 1000, so the pair at 760 draws 76 columns.
             IniciarCargaPartida(kMision, 8);
             PasoEn(5000);
             CambiarFaseCargaPartida();
             for (int i = 0; i < 8; i++) {
                 // The players go from 79 up to 100 in threes; the second 100 expected is drawn
                 // when the load ends.
                 AvanzarJugadorCarga();
             }
             TerminarCargaPartida();
         },
         Barras({76, 79, 82, 85, 88, 91, 94, 97, 100, 100})},
        {"a restore of 4 steps draws its picture, then 0, 1/4, 2/4, 3/4 and the whole bar",
         nullptr, {}, false,
         [] {
             PermitirPantallaRestaurar(true);
             IniciarPantallaRestaurar(4);
             // Six draws are expected from the start, the four advances and the end: the picture,
             // the bar at 0, 25, 50 and 75, and then the whole bar.
             for (int i = 0; i < 4; i++) {
                 AvanzarPantallaRestaurar();
             }
             TerminarPantallaRestaurar();
         },
         {{0, "PantallasCarga\\RESTORE1.BMP"}, {0, ""}, {25, ""}, {50, ""}, {75, ""},
          {100, ""}}},
        {"a restore the scenery does not allow shows nothing", nullptr, {}, false,
         [] {
             PermitirPantallaRestaurar(false);
             IniciarPantallaRestaurar(4);
             AvanzarPantallaRestaurar();
             TerminarPantallaRestaurar();
         },
         {}},
        {"a restore of no textures draws only its picture and the whole bar", nullptr, {}, false,
         [] {
             PermitirPantallaRestaurar(true);
             IniciarPantallaRestaurar(0);
             // With a total of 0 there is no fraction to draw, so this advance leaves no trace.
             AvanzarPantallaRestaurar();
             TerminarPantallaRestaurar();
         },
         {{0, "PantallasCarga\\RESTORE1.BMP"}, {100, ""}}},
        {"the save-and-load bar is counter x width / total, never past its end", nullptr, {},
         false,
         [] {
             SumarProgresoBarra(3);  // outside the display: counted, not drawn
             // Starting the bar begins a new count: the 3 added before it is not carried over, or
             // the first draw would be 5 of 8 instead of 2 of 8.
             IniciarBarraProgreso(8);
             SumarProgresoBarra(2);
             SumarProgresoBarra(4);
             // The counter reaches 15 of 8 and is held at the full width. The whole bar is
             // expected once, although the end follows, and the addition after the end draws
             // nothing.
             SumarProgresoBarra(9);
             TerminarBarraProgreso();
             SumarProgresoBarra(1);
         },
         Barras({25, 75, 100})},
        {"a save-and-load bar of total 0 draws only the whole bar", nullptr, {}, false,
         [] {
             IniciarBarraProgreso(0);
             SumarProgresoBarra(2);
             TerminarBarraProgreso();
         },
         Barras({100})},
    };
    for (const TCasoPantalla& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The folder is emptied for each case, so that a timing file written for one can't be
        // found by the next.
        fs::remove_all(raiz_ / "temp");
        fs::create_directories(raiz_ / "temp");
        if (caso.fichero != nullptr) {
            EscribirTiempos(caso.fichero, caso.tiempos);
        }
        PonerOpcionesAplicacion(caso.grabarLDR ? kOpcionGrabarLDR : 0);
        pantalla.dibujos.clear();
        caso.pasos();
        EXPECT_EQ(pantalla.dibujos, caso.esperados);
        // The cases share one module, so each must leave no display open for the one after it.
        EXPECT_EQ(DarEstadoPantallaCarga().estado, CARGA_NINGUNA);
    }
}

TEST_F(PantallaCargaTest, TheBarOfTheWidthClassGoesAtItsPlace) {
    EscribirTiempos(kFicheroMision, Tiempos(1000, 1, {{1000, 0}}));
    IniciarCargaMision(kMision, 1);
    // This step draws the whole bar, which is what fills in the name and position checked below.
    PasoEn(5000);
    EXPECT_EQ(pantalla.barra, "PantallasCarga\\BARRA_1024.BMP");
    EXPECT_EQ(pantalla.posicion, std::make_pair(386, 713));
    TerminarCargaMision();
    EXPECT_GT(pantalla.liberadas, 0) << "the pictures go with the display";
}

// The first load with "GrabarLDR" records when each step was reached; steps closer than 51 ms to
// the last recorded one are left out, and the last step is the load's end.
TEST_F(PantallaCargaTest, TheFirstLoadRecordsItsTimingFile) {
    PonerOpcionesAplicacion(kOpcionGrabarLDR);
    g_ahora = 5000;
    IniciarCargaMision(kMision, 1);
    // The times since the start are 0, 30, 50 and 51. The first is recorded; 30 and 50 are too
    // close to it, and 51 is just far enough. Skipped steps still count, so the pair at 51 carries
    // progress 3, and the end at 400 carries 4.
    PasoEn(5000);
    PasoEn(5030);
    PasoEn(5050);
    PasoEn(5051);
    g_ahora = 5400;
    TerminarCargaMision();
    EXPECT_TRUE(pantalla.dibujos.empty()) << "a recording load moves no bar";
    EXPECT_EQ(LeerTiempos(kFicheroMision), Tiempos(400, 3, {{0, 0}, {51, 3}, {400, 4}}));

    // The next load replays it.
    pantalla.dibujos.clear();
    PonerOpcionesAplicacion(0);
    IniciarCargaMision(kMision, 1);
    // All four steps come at the same time, which shows that a replay follows the step count and
    // not the clock. Step 3 draws 51 x 100 / 400 = 12.75, shown as 13, and the end is step 4, the
    // whole bar.
    for (int i = 0; i < 4; i++) {
        PasoEn(6000);
    }
    TerminarCargaMision();
    EXPECT_EQ(pantalla.dibujos, Barras({0, 13, 100}));
}

// A game built from the setup records the world's part of its load when the game start passes
// to the players, who move no bar while it records.
TEST_F(PantallaCargaTest, AGameSetupLoadRecordsItsWorldPhase) {
    PonerOpcionesAplicacion(kOpcionGrabarLDR);
    IniciarCargaPartida(kMision, 4);
    PasoEn(5000);
    PasoEn(5100);
    g_ahora = 5300;
    CambiarFaseCargaPartida();
    // Read before the load ends, so the file must have been written by the change of phase. It
    // holds the plain 300 ms, with no share set aside for the 4 players.
    EXPECT_EQ(LeerTiempos("temp\\Romanos01MSS.ldr"),
              Tiempos(300, 3, {{0, 0}, {100, 1}, {300, 2}}));
    AvanzarJugadorCarga();
    TerminarCargaPartida();
    // Unlike a recorded mission load, which draws nothing, a recorded game-setup load still draws
    // the whole bar at its end.
    EXPECT_EQ(pantalla.dibujos, Barras({kAnchoBarra}));
}

TEST_F(PantallaCargaTest, WithoutATimingFileOrGrabarLDRNoBarIsShownNorRecorded) {
    PonerOpcionesAplicacion(0);
    IniciarCargaMision(kMision, 1);
    // With nothing to replay and no leave to record, the load opens no display, and the steps and
    // the end that follow have no effect.
    EXPECT_EQ(DarEstadoPantallaCarga().estado, CARGA_NINGUNA);
    PasoEn(5000);
    TerminarCargaMision();
    EXPECT_TRUE(pantalla.dibujos.empty());
    EXPECT_FALSE(fs::exists(raiz_ / "temp" / "Romanos01_1MIS.ldr"));
}

// The timing file's name keeps only the mission's base name, so no name leaves "temp".
TEST_F(PantallaCargaTest, TheTimingFileNameStaysInTemp) {
    PonerOpcionesAplicacion(kOpcionGrabarLDR);
    const struct {
        // The rows cover both kinds of separator, a name without a folder, and extensions in
        // either case; the variant goes into the name even when it is 0.
        const char* mision;
        int32_t variante;
        const char* fichero;
    } casos[] = {
        {kMision, 1, "temp\\Romanos01_1MIS.ldr"},
        {"Misiones/../../fuera.mis", 0, "temp\\fuera_0MIS.ldr"},
        {"x.MIS", 2, "temp\\x_2MIS.ldr"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.mision);
        IniciarCargaMision(caso.mision, caso.variante);
        // The name and state are read while the load is open, before its end closes the display.
        EXPECT_STREQ(DarEstadoPantallaCarga().fichero, caso.fichero);
        EXPECT_EQ(DarEstadoPantallaCarga().estado, CARGA_MISION);
        TerminarCargaMision();
    }
    IniciarCargaMision("Misiones\\Mapa.dat", 1);
    EXPECT_EQ(DarEstadoPantallaCarga().estado, CARGA_NINGUNA) << "not a mission file";
}

// Without a display the steps still count their columns as drawn.
TEST_F(PantallaCargaTest, WithoutADisplayTheColumnsStillCount) {
    PonerDibujoPantallaCarga(nullptr);
    // The pair at 500 of 1000 fills half the bar. The fixture's two bars have the same width, so
    // 50 columns are right whichever width class is chosen.
    EscribirTiempos(kFicheroMision, Tiempos(1000, 1, {{500, 0}}));
    IniciarCargaMision(kMision, 1);
    PasoEn(5000);
    EXPECT_EQ(DarEstadoPantallaCarga().dibujado, kAnchoBarra / 2);
    TerminarCargaMision();
}

// The sample mission loads with its generated timing file: the bar never shrinks and ends whole,
// and the load takes as many steps as the file holds pairs.
class CargaMuestraTest : public testing::Test {
protected:
    // The services object is shared by the whole program, so it is reset before it is installed
    // here and again in TearDown, once nothing points to it.
    void SetUp() override {
        opcionesAnteriores = DarOpcionesAplicacion();
        // Recording is off, so the load replays the timing file that comes with the sample data.
        PonerOpcionesAplicacion(0);
        DarServiciosPantalla()->Reiniciar();
        InstalarServiciosRestauracion(DarServiciosPantalla());
        PonerServicioPantallaCarga(DarServiciosPantalla());
        PonerDibujoPantallaCarga(&pantalla);
    }
    void TearDown() override {
        PonerDibujoPantallaCarga(nullptr);
        PonerServicioPantallaCarga(nullptr);
        InstalarServiciosRestauracion(nullptr);
        DarServiciosPantalla()->Reiniciar();
        PonerOpcionesAplicacion(opcionesAnteriores);
    }

    CMisionMuestraPrueba mision;
    uint32_t opcionesAnteriores = 0;
    CPantallaGrabada pantalla;
};

TEST_F(CargaMuestraTest, TheSampleLoadMovesTheBarByItsGeneratedTimingFile) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(modo.IniciarMision(), 0);
    static_cast<void>(TomarResincronizacion());
    // If the load gains or loses a step, this count no longer matches the generated file, and the
    // constant and the file have to change together.
    EXPECT_EQ(DarEstadoPantallaCarga().progreso, pantallas_carga::kPasosCargaMuestra)
        << "the sample load's steps and its generated timing file's pairs differ";
    ASSERT_FALSE(pantalla.dibujos.empty());
    // Equal neighbours are allowed, since two close steps can round to the same column.
    for (size_t i = 1; i < pantalla.dibujos.size(); i++) {
        EXPECT_GE(pantalla.dibujos[i].columnas, pantalla.dibujos[i - 1].columnas) << i;
    }
    // The class that the recording screen's width of 1024 selects. The bar here is the sample
    // data's own, so its width comes from the class and not from kAnchoBarra.
    const pantallas_carga::TClaseAncho& clase = pantallas_carga::kClases[2];
    EXPECT_EQ(pantalla.barra, std::string("PantallasCarga\\") + clase.barra);
    EXPECT_EQ(pantalla.dibujos.back().columnas, clase.anchoBarra);
}

// The world's save-and-load bar calls reach the loading screen's bar through the game mode.
TEST_F(CargaMuestraTest, TheWorldsSavedGameBarCallsMoveTheBar) {
    CModoAplicacionJuego modo;
    ASSERT_EQ(modo.Init(0), 0);
    ASSERT_EQ(modo.IniciarMision(), 0);
    // Drops the draws of the mission's own load, so that the first one left belongs to the bar
    // started below.
    pantalla.dibujos.clear();
    // The calls go through the interface, the way the world reaches the game mode.
    IModoJuego& servicio = modo;
    servicio.IniciarBarraPantallaCarga(4);
    servicio.SumarProgresoPantallaCarga(2);
    servicio.TerminarBarraPantallaCarga();
    const int32_t ancho = pantallas_carga::kClases[2].anchoBarra;
    ASSERT_FALSE(pantalla.dibujos.empty());
    // The first draw is 2 of 4, half the width: starting the bar draws nothing by itself, and
    // ending it fills the rest.
    EXPECT_EQ(pantalla.dibujos.front().columnas, ancho / 2);
    EXPECT_EQ(pantalla.dibujos.back().columnas, ancho);
}

}  // namespace
