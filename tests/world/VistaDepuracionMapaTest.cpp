// The debug shape view: where map points land on the view, what a frame draws and frees, and how
// its render target is lost and made again.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "map/MapaLogico.h"
#include "world/ConsultasMundo.h"
#include "world/Mundo.h"
#include "world/VistaDepuracionMapa.h"

namespace {

// A target and drawing that note what they are asked.
class CLienzoGrabador : public IVistaDepuracionMapa {
public:
    // A nonzero `nuevoFallo` makes every attempt to create the target fail with that code.
    explicit CLienzoGrabador(std::vector<std::string>* nuevoDiario, int nuevoFallo = 0)
        : diario(nuevoDiario), fallo(nuevoFallo) {}
    // The attempt is noted before its outcome is known, so a failed creation still shows in the
    // diary.
    int CrearObjetivo(int32_t nuevoAncho, int32_t nuevoAlto) override {
        diario->push_back("crear " + std::to_string(nuevoAncho) + "x" + std::to_string(nuevoAlto));
        objetivo = fallo == 0;
        return fallo;
    }
    // Writes nothing to the diary, so the expected sequences do not depend on when a target is
    // destroyed.
    void DestruirObjetivo() override { objetivo = false; }
    bool TieneObjetivo() const override { return objetivo; }
    int Registrar() override {
        diario->push_back("registrar");
        return 0;
    }
    void Quitar() override { diario->push_back("quitar"); }
    bool Empezar() override {
        diario->push_back("empezar");
        return true;
    }
    void Linea(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b,
               uint32_t) override {
        diario->push_back("linea " + Texto(a) + " " + Texto(b));
    }
    void Rectangulo(const TPuntoVistaDepuracion& a, const TPuntoVistaDepuracion& b, uint32_t,
                    bool relleno) override {
        diario->push_back("rectangulo " + Texto(a) + " " + Texto(b) + (relleno ? " lleno" : ""));
    }
    // `std::to_string` prints a float with six decimals, hence "r4.000000" in the expected text.
    void Circulo(const TPuntoVistaDepuracion& centro, float radio, uint32_t) override {
        diario->push_back("circulo " + Texto(centro) + " r" + std::to_string(radio));
    }
    void Terminar() override { diario->push_back("terminar"); }

    // The cast drops the fraction, so the diary compares whole view coordinates only.
    static std::string Texto(const TPuntoVistaDepuracion& p) {
        return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
    }

    // Borrowed from the fixture, and it must outlive the canvas, which still writes "quitar" when
    // it is withdrawn.
    std::vector<std::string>* diario;
    int fallo = 0;
    bool objetivo = false;
};

// The map is 64 by 32 and the target the view asks for is 128x64, two view units for each map
// unit.
class VistaDepuracionMapaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 64, 32), 0);
    }
    // Unloading here lets a view the world still holds write its last entry while `diario` exists:
    // members are destroyed in reverse order, so `diario` goes before `mundo`.
    void TearDown() override { mundo.Descargar(); }

    CMundo mundo;
    std::vector<std::string> diario;
};

TEST_F(VistaDepuracionMapaTest, ShapesLandWithZUpwardsAndCirclesScaleWithTheHeight) {
    CVistaDepuracionMapa vista;
    ASSERT_EQ(vista.Init(new CLienzoGrabador(&diario), &mundo), 0);
    EXPECT_EQ(diario, (std::vector<std::string>{"crear 128x64", "registrar"}));
    diario.clear();
    // Each call returns the number of shapes queued so far: 1, 2, then 3.
    EXPECT_EQ(vista.AnyadirCirculo(CrearVector2D(0.0f, 0.0f), 2.0f, 0xFFFFFFFF), 1);
    // The 16.9 is cut to 16 before scaling: it lands on 32, where scaling first would give 33.8
    // and the diary 33. Heights are flipped: 8 becomes 64 - 16 = 48 and 24 becomes 64 - 48 = 16.
    EXPECT_EQ(vista.AnyadirRectangulo(CrearVector2D(16.9f, 8.0f), CrearVector2D(32.0f, 24.0f),
                                      0xFF00FF00, true),
              2);
    EXPECT_EQ(vista.AnyadirLinea(CrearVector2D(63.0f, 31.0f), CrearVector2D(1.0f, 1.0f), 0xFF0000FF),
              3);
    vista.Dibujar(128, 64);
    EXPECT_EQ(diario, (std::vector<std::string>{
                          "empezar",
                          "circulo 0,64 r4.000000",  // the bottom-left corner; 2 x 64 / 32
                          "rectangulo 32,48 64,16 lleno",
                          "linea 126,2 2,62",
                          "terminar",
                      }));
    EXPECT_EQ(vista.DarNumFormas(), 0) << "drawn and consumed";
}

TEST_F(VistaDepuracionMapaTest, ShapesQueuedWithoutDrawingAreFreedByTheNextFrame) {
    CVistaDepuracionMapa vista;
    ASSERT_EQ(vista.Init(new CLienzoGrabador(&diario), &mundo), 0);
    vista.AnyadirLinea(CrearVector2D(1, 1), CrearVector2D(2, 2), 0);
    vista.AnyadirCirculo(CrearVector2D(1, 1), 1.0f, 0);
    diario.clear();
    vista.Vaciar();
    EXPECT_EQ(vista.DarNumFormas(), 0);
    // With an empty queue a frame is still opened and closed, so the two entries show that the
    // line and the circle are gone.
    vista.Dibujar(128, 64);
    EXPECT_EQ(diario, (std::vector<std::string>{"empezar", "terminar"})) << "nothing drawn";
}

TEST_F(VistaDepuracionMapaTest, ALostTargetIsMadeAgainByTheNextVaciarAndNothingDrawsMeanwhile) {
    CVistaDepuracionMapa vista;
    // The pointer is kept to lose the target behind the view's back; the view has taken the canvas
    // over, so it is not used after `End`.
    auto* lienzo = new CLienzoGrabador(&diario);
    ASSERT_EQ(vista.Init(lienzo, &mundo), 0);
    lienzo->DestruirObjetivo();  // the device is lost
    diario.clear();
    vista.AnyadirCirculo(CrearVector2D(1, 1), 1.0f, 0);
    vista.Dibujar(128, 64);
    // Without a target not even "empezar" is noted: the view gives up before opening the frame.
    EXPECT_TRUE(diario.empty());
    vista.Vaciar();
    // Only the target is made again. A second "registrar" would mean the canvas was registered
    // twice.
    EXPECT_EQ(diario, (std::vector<std::string>{"crear 128x64"}));
    EXPECT_TRUE(lienzo->TieneObjetivo());
    vista.End();
    EXPECT_EQ(diario.back(), "quitar");
}

TEST_F(VistaDepuracionMapaTest, ATargetThatCannotBeMadeFailsInit) {
    CVistaDepuracionMapa vista;
    // The canvas's own code, 7, comes back from `Init` unchanged, while a null canvas below gives
    // 1.
    EXPECT_EQ(vista.Init(new CLienzoGrabador(&diario, 7), &mundo), 7);
    EXPECT_FALSE(vista.EstaInicializada());
    EXPECT_EQ(diario, (std::vector<std::string>{"crear 128x64"})) << "not registered";
    CVistaDepuracionMapa sinServicio;
    EXPECT_EQ(sinServicio.Init(nullptr, &mundo), 1);
}

// The maker the shell would plug in: each canvas it makes writes to the diary and counts itself
// while it lives; a failure code makes canvases whose target cannot be made.
std::vector<std::string>* g_diarioCreador = nullptr;
// The maker takes no arguments, so the failure code and the diary reach it through globals, which
// must be set before the world calls it.
int g_falloCreador = 0;
// Raised by the maker and lowered by the destructor, so it balances only for canvases that
// `CrearLienzoContado` made.
int g_lienzosVivos = 0;

class CLienzoContado : public CLienzoGrabador {
public:
    using CLienzoGrabador::CLienzoGrabador;
    // `override` compiles only if the base destructor is virtual, so a canvas deleted through an
    // interface pointer is counted too.
    ~CLienzoContado() override { g_lienzosVivos--; }
};

IVistaDepuracionMapa* CrearLienzoContado() {
    g_lienzosVivos++;
    return new CLienzoContado(g_diarioCreador, g_falloCreador);
}

class MundoVistaDepuracionTest : public VistaDepuracionMapaTest {
protected:
    void SetUp() override {
        VistaDepuracionMapaTest::SetUp();
        g_diarioCreador = &diario;
        g_lienzosVivos = 0;
    }
    void TearDown() override {
        // The maker is set globally and would otherwise stay for later tests. It is withdrawn here
        // because a failed ASSERT leaves the test body early.
        PonerCreadorVistaDepuracionMapa(nullptr);
        VistaDepuracionMapaTest::TearDown();
    }
};

TEST_F(MundoVistaDepuracionTest, PlayStartsWithTheViewOnlyFromTheShellsMakerWithItsTargetMade) {
    struct TCaso {
        const char* caso;
        FCrearVistaDepuracionMapa creador;
        int fallo;
        bool vista;
        std::vector<std::string> diario;
    } casos[] = {
        {"headless: no maker", nullptr, 0, false, {}},
        {"a maker", CrearLienzoContado, 0, true, {"crear 128x64", "registrar"}},
        {"a target that cannot be made", CrearLienzoContado, 5, false, {"crear 128x64"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The previous case ended by unloading the world, so each one resets it and sets its map
        // up again before starting play.
        ASSERT_EQ(mundo.Reiniciar(), 0);
        ASSERT_EQ(mundo.DarMapa().Init(&mundo, 64, 32), 0);
        diario.clear();
        PonerCreadorVistaDepuracionMapa(c.creador);
        g_falloCreador = c.fallo;
        // Starting succeeds in all three cases: a view that cannot be made, here with code 5, does
        // not stop the game.
        EXPECT_EQ(mundo.Iniciar(), 0);
        EXPECT_EQ(diario, c.diario);
        // An ASSERT, since the next check dereferences the view.
        ASSERT_EQ(mundo.DarVistaDepuracion() != nullptr, c.vista);
        if (c.vista) {
            EXPECT_TRUE(mundo.DarVistaDepuracion()->EstaInicializada());
        }
        EXPECT_EQ(g_lienzosVivos, c.vista ? 1 : 0) << "a view that failed is freed with its canvas";
        // `TearDown` unloads once more, so unloading an already unloaded world has to be harmless.
        mundo.Descargar();
        EXPECT_EQ(mundo.DarVistaDepuracion(), nullptr);
        EXPECT_EQ(g_lienzosVivos, 0) << "the unload frees the view and its canvas";
        if (c.vista) {
            EXPECT_EQ(diario.back(), "quitar") << "it leaves the device's resources";
        }
    }
}

TEST(ConsultasMundoServicioTest, AWorldsResetStartsTheQueriesAndItsUnloadEndsThem) {
    CMundo mundo;
    // The queries' state is asked for without naming a world, so an earlier test could have left
    // them started; this first unload, on a world never reset, gives a known beginning.
    mundo.Descargar();
    EXPECT_FALSE(ConsultasMundoIniciadas());
    ASSERT_EQ(mundo.Reiniciar(), 0);
    EXPECT_TRUE(ConsultasMundoIniciadas());
    mundo.Descargar();
    EXPECT_FALSE(ConsultasMundoIniciadas());
}

}  // namespace
