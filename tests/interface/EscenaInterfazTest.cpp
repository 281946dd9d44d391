// The interface's cut-scene side over the interface's screens: the cinemascope's lock, hiding and
// bands, the voice-overs waiting for the bands, the mission title and the interrupt handle, and
// the synchronisation of the voices with the camera, all moved on by the world-tick step.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/Configuracion.h"
#include "gui/VentanaGUI.h"
#include "interface/Cinemascope.h"
#include "interface/EscenaInterfaz.h"
#include "interface/InterfazJuego.h"
#include "interface/TituloMision.h"
#include "script/Handle.h"
#include "tests/interface/ModoJuegoInterfazPrueba.h"
#include "tests/interface/MundoCamara.h"

namespace {

// Stands in for the sound player: a code plays only if it has an entry in duraciones, and what is
// played or stopped is written down in order.
class CSonidosEscena : public ISonidosLocucion {
public:
    bool Tocar(const char* codigo, int32_t* sonido, int32_t* ms) override {
        // An unlisted code, the empty one included, returns false and leaves both outputs
        // untouched.
        const auto it = duraciones.find(codigo);
        if (it == duraciones.end()) {
            return false;
        }
        *sonido = int32_t(tocados.size()) + 1;
        *ms = it->second;
        tocados.push_back(codigo);
        return true;
    }
    void Parar(int32_t sonido) override { parados.push_back(sonido); }

    std::map<std::string, int32_t> duraciones{{"VOZ1", 2300}};
    std::vector<std::string> tocados;
    std::vector<int32_t> parados;
};

class EscenaInterfazTest : public MundoCamaraTest {
protected:
    void SetUp() override {
        MundoCamaraTest::SetUp();
        // The configuration is shared beyond this fixture, so the value is set before the
        // interface starts and TearDown puts it back to 0.
        DarConfiguracion()->GAME_RES = 2;
        modo.mundo = &mundo;
        ASSERT_EQ(interfaz.Init(&modo, 0), 0);
        interfaz.PonerCamara(&camara);
        interfaz.Iniciar();
        escena.Init(&camara, &sonidos);
        escena.PonerInterfaz(&interfaz);
        escena.PonerEntornoScript(&entorno);
    }
    void TearDown() override {
        // The interface was given the base fixture's camera, so it is released before the base is
        // torn down.
        interfaz.Liberar();
        DarConfiguracion()->GAME_RES = 0;
        MundoCamaraTest::TearDown();
    }
    // The handle is registered with the same script environment the scene was given, and stays
    // there until Disponer. A function that returns a value cannot use ASSERT_EQ, hence the
    // EXPECT_EQ.
    CHandleBool* NuevoBool() {
        auto* handle = new CHandleBool;
        EXPECT_EQ(handle->Init(), 0);
        entorno.RegistrarHandle(handle);
        return handle;
    }
    // Unregistering comes first, so the environment never lists a deleted handle.
    void Disponer(CHandleBool* handle) {
        entorno.DesregistrarHandle(handle);
        delete handle;
    }
    // World steps, each with the camera's orders and the scene after it.
    void Pasos(int pasos) {
        for (int i = 0; i < pasos; i++) {
            PasoMundo();
            escena.Paso();
        }
    }
    // Looked up afresh on each call, because the bands leave the screen once they are out; the
    // result is then null.
    const CCinemascope* Bandas() const {
        return dynamic_cast<const CCinemascope*>(
            interfaz.DarPantallaJuego()->BuscarHijo(CCinemascope::kNombre));
    }
    // -1 tells missing bands from bands at progress 0.
    int32_t Progreso() const { return Bandas() == nullptr ? -1 : Bandas()->DarProgreso(); }
    const CTituloMision* Titulo() const {
        return dynamic_cast<const CTituloMision*>(
            interfaz.DarPantallaJuego()->BuscarHijo(CTituloMision::kNombre));
    }

    CServiciosShellPrueba shell;
    CRaizDatosJuego raiz;
    CModoJuegoInterfazPrueba modo;
    CInterfazJuego interfaz;
    CSonidosEscena sonidos;
    // Declared last, so it is destroyed before the sounds and the interface it was given.
    CEscenaInterfaz escena;
};

TEST_F(EscenaInterfazTest, TheBandsComeInOverTwentyTicksWhileTheInterfaceIsLockedAndHidden) {
    escena.ActivarCinemascope(true);
    EXPECT_TRUE(escena.EstaBloqueada());
    EXPECT_TRUE(escena.EstaOculta());
    EXPECT_TRUE(escena.CinemascopeActivo());
    Pasos(19);
    EXPECT_EQ(Progreso(), 19);
    EXPECT_FALSE(interfaz.CinemascopeCompleto());
    Pasos(1);
    EXPECT_TRUE(interfaz.CinemascopeCompleto());
    // Steps past the twentieth must not push the progress beyond 20.
    Pasos(5);
    EXPECT_EQ(Progreso(), 20);
    escena.OcultarInterfaz(false);
    EXPECT_FALSE(escena.EstaOculta()) << "the panels show under the bands";

    escena.ActivarCinemascope(false);
    EXPECT_FALSE(escena.EstaBloqueada());
    EXPECT_FALSE(escena.EstaOculta());
    // Complete means that no movement is left, not that the bands are in: it is false here at
    // progress 20, as they start to leave, and true again once they are gone.
    EXPECT_FALSE(interfaz.CinemascopeCompleto());
    Pasos(19);
    EXPECT_EQ(Progreso(), 1);
    Pasos(1);
    EXPECT_EQ(Bandas(), nullptr) << "gone once out";
    EXPECT_TRUE(interfaz.CinemascopeCompleto());
}

TEST_F(EscenaInterfazTest, AnInterfaceHiddenBeforeTheBandsStaysHiddenAfterThem) {
    const struct {
        bool ocultaAntes;
        bool ocultaDespues;
    } casos[] = {{false, false}, {true, true}};
    for (const auto& caso : casos) {
        escena.OcultarInterfaz(caso.ocultaAntes);
        escena.ActivarCinemascope(true);
        // No step runs between the two calls, so the earlier hiding must come back at the switch
        // itself, not when the bands have left.
        escena.ActivarCinemascope(false);
        EXPECT_EQ(escena.EstaOculta(), caso.ocultaDespues) << caso.ocultaAntes;
    }
}

TEST_F(EscenaInterfazTest, AVoiceOverWaitsForTheBandsThenLastsItsSoundsWholeSeconds) {
    escena.ActivarCinemascope(true);
    // The 100 ms would make a single tick (100 / 66); the line lasts 45, so the sound's length
    // replaces them.
    escena.AnyadirLocucion("VOZ1", "Ave", 100, 5, 6);
    Pasos(19);
    EXPECT_TRUE(sonidos.tocados.empty());
    // The step that completes the bands also starts the line; its 45 ticks are counted from the
    // next step.
    Pasos(1);
    EXPECT_EQ(sonidos.tocados, std::vector<std::string>{"VOZ1"});
    EXPECT_EQ(escena.DarSubtitulo(), "Ave");
    EXPECT_EQ(escena.DarAnchoSubtitulo(), 5);
    EXPECT_EQ(escena.DarAltoSubtitulo(), 6);
    Pasos(44);
    EXPECT_EQ(escena.DarSubtitulo(), "Ave") << "2.3 s lasts 45 ticks";
    Pasos(1);
    EXPECT_EQ(escena.DarSubtitulo(), "");
    EXPECT_TRUE(escena.DarLocuciones().DarLocuciones().empty());
}

TEST_F(EscenaInterfazTest, ALinesMillisecondsMakeItsTicksCountedUnsigned) {
    const struct {
        uint32_t milisegundos;
        // Ticks are milliseconds / 66 with the remainder dropped: 65 gives 0 and 100 gives 1. The
        // -1000 wraps to 4294966296, which gives 65075246, where a signed division would give -15.
        int32_t ticks;
    } casos[] = {{100, 1}, {65, 0}, {66 * 30, 30}, {uint32_t(-1000), 65075246}};
    for (const auto& caso : casos) {
        escena.AnyadirLocucion("", "Ave", caso.milisegundos, 0, 0);
        EXPECT_EQ(escena.DarLocuciones().DarLocuciones().back().ticksRestantes, caso.ticks)
            << caso.milisegundos;
    }
}

TEST_F(EscenaInterfazTest, SwitchingTheBandsOffRemovesTheSubtitleAndEmptyingStopsTheSound) {
    escena.ActivarCinemascope(true);
    escena.AnyadirLocucion("VOZ1", "Ave", 0, 0, 0);
    Pasos(20);
    ASSERT_EQ(escena.DarSubtitulo(), "Ave");
    escena.VaciarLocuciones();
    EXPECT_EQ(sonidos.parados, std::vector<int32_t>{1});
    escena.ActivarCinemascope(false);
    EXPECT_EQ(escena.DarSubtitulo(), "");
}

TEST_F(EscenaInterfazTest, TheTitleShowsItsSecondPictureAtTick106AndSetsItsHandleAt211) {
    CHandleBool* fin = NuevoBool();
    // Set beforehand to show that starting the title clears it.
    fin->PonerValor(true);
    escena.ActivarPresentacion(true, "TituloMision_1.tga", "TituloMision_2.tga", fin);
    EXPECT_FALSE(fin->DarValor());
    EXPECT_TRUE(escena.TituloMostrado());
    // Ignored as a whole while a title is up: the null handle does not replace fin either, which
    // is still set at tick 211.
    escena.ActivarPresentacion(true, "OTRO", "", nullptr);
    ASSERT_NE(Titulo(), nullptr);
    Pasos(1);
    EXPECT_EQ(Titulo()->DarImagenMostrada(), 1) << "a second title does nothing";
    Pasos(104);
    EXPECT_EQ(Titulo()->DarImagenMostrada(), 1);
    Pasos(1);
    EXPECT_EQ(Titulo()->DarImagenMostrada(), 2);
    Pasos(104);
    EXPECT_FALSE(fin->DarValor());
    EXPECT_FALSE(Titulo()->Completo());
    Pasos(1);
    EXPECT_TRUE(fin->DarValor());
    EXPECT_TRUE(Titulo()->Completo());
    // World steps only bring the title to its end; the interface's own tick removes it.
    interfaz.Tick();
    EXPECT_FALSE(escena.TituloMostrado()) << "the interface closes it at its next tick";
    EXPECT_EQ(Titulo(), nullptr);

    CHandleBool* otro = NuevoBool();
    escena.ActivarPresentacion(true, "TituloMision_1.tga", "", otro);
    // Deleted while the title still runs, so the scene must find at the end that the handle is no
    // longer registered and not write to it.
    Disponer(otro);
    Pasos(211);
    EXPECT_TRUE(Titulo()->Completo()) << "a disposed handle is skipped";
}

TEST_F(EscenaInterfazTest, TheTitleFadesEachPictureInHoldsItAndFadesItOut) {
    escena.ActivarPresentacion(true, "TituloMision_1.tga", "TituloMision_2.tga", nullptr);
    const struct {
        int32_t tick;
        int32_t estado;
        // Alpha moves by 8.5 a tick, 255 / 30: tick 30 has 29 * 8.5 = 246.5, held until tick 75.
        // The fade out starts from 255 at tick 76 and reaches 0 at 106. The second picture ends at
        // 8.5 instead. Rows must stay in rising tick order, as the loop steps by the difference.
        float alfa;
    } casos[] = {{1, 2, 0.0f},    {2, 2, 8.5f},    {30, 2, 246.5f}, {31, 3, 246.5f},
                 {75, 3, 246.5f}, {76, 4, 255.0f}, {77, 4, 246.5f}, {106, 5, 0.0f},
                 {181, 7, 255.0f}, {211, 8, 255.0f - 29.0f * 8.5f}};
    int32_t tick = 0;
    for (const auto& caso : casos) {
        Pasos(caso.tick - tick);
        tick = caso.tick;
        EXPECT_EQ(Titulo()->DarEstado(), caso.estado) << caso.tick;
        EXPECT_FLOAT_EQ(Titulo()->DarAlfa(), caso.alfa) << caso.tick;
    }
}

// With no interface to show a title, the handle is set inside the call, before any step, so a
// waiting script is not held up. Paso must also cope with the null camera.
TEST(EscenaSinInterfaz, WithoutScreensTheBandsCountAsInAndATitleHasPlayedAtOnce) {
    CEscenaInterfaz escena;
    escena.Init(nullptr, nullptr);
    CHandleBool fin;
    ASSERT_EQ(fin.Init(), 0);
    escena.ActivarCinemascope(true);
    escena.ActivarPresentacion(true, "A", "B", &fin);
    EXPECT_TRUE(fin.DarValor());
    EXPECT_FALSE(escena.CinemascopeActivo());
    escena.Paso();
}

TEST_F(EscenaInterfazTest, EscapeSetsTheInterruptHandleWhileTheScriptHoldsIt) {
    // With no handle given yet, the press must do nothing.
    escena.Interrumpir();
    CHandleBool* interrupcion = NuevoBool();
    interrupcion->PonerValor(true);
    // Handing the handle over clears it, so an old true value does not count as an interrupt.
    escena.PonerHandleInterrupcion(interrupcion);
    EXPECT_FALSE(interrupcion->DarValor());
    escena.Interrumpir();
    EXPECT_TRUE(interrupcion->DarValor());
    escena.Interrumpir();
    EXPECT_TRUE(interrupcion->DarValor()) << "a repeated press";
    Disponer(interrupcion);
    // There is no check after this call: it only has to leave the deleted handle alone.
    escena.Interrumpir();
}

TEST_F(EscenaInterfazTest, ASynchronisationPointPassesWhenTheCameraAndTheVoicesReachIt) {
    CHandleBool* espera = NuevoBool();
    escena.ActivarCinemascope(true);
    camara.EncolarPausa(1000.0f);
    escena.AnyadirLocucion("", "Uno", 66 * 30, 0, 0);
    // Added after both the pause and the line, so it waits for whichever ends last; here that is
    // the voices, as the count below shows.
    escena.AnyadirPuntoSincronia();
    escena.PonerHandleEsperaSincronizacion(espera);
    camara.EjecutarOrdenes();
    int pasos = 0;
    // The limit makes a handle that is never set fail on the count instead of looping for ever.
    while (!espera->DarValor() && pasos < 200) {
        Pasos(1);
        pasos++;
    }
    // The bands take 20 ticks before the line starts, which then lasts 30.
    EXPECT_EQ(pasos, 20 + 30);
    EXPECT_EQ(escena.DarEspera().DarPendientes(), 0);
    EXPECT_TRUE(camara.ordenes.empty());
}

}  // namespace
