// The interface's cut-scene side: the cinemascope's lock, hiding and bands, the voice-overs
// waiting for the bands, the mission title and the interrupt handle, and the synchronisation of
// the voices with the camera, all moved on by the world-tick step.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/EscenaInterfaz.h"
#include "script/Handle.h"
#include "tests/interface/MundoCamara.h"

namespace {

class CSonidosEscena : public ISonidosLocucion {
public:
    bool Tocar(const char* codigo, int32_t* sonido, int32_t* ms) override {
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
        escena.Init(&camara, &sonidos);
        escena.PonerEntornoScript(&entorno);
    }
    CHandleBool* NuevoBool() {
        auto* handle = new CHandleBool;
        EXPECT_EQ(handle->Init(), 0);
        entorno.RegistrarHandle(handle);
        return handle;
    }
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
    int32_t Progreso() const {
        return escena.DarBandas().empty() ? -1 : escena.DarBandas().front().DarProgreso();
    }

    CSonidosEscena sonidos;
    CEscenaInterfaz escena;
};

TEST_F(EscenaInterfazTest, TheBandsComeInOverTwentyTicksWhileTheInterfaceIsLockedAndHidden) {
    escena.ActivarCinemascope(true);
    EXPECT_TRUE(escena.EstaBloqueada());
    EXPECT_TRUE(escena.EstaOculta());
    EXPECT_TRUE(escena.CinemascopeActivo());
    Pasos(19);
    EXPECT_EQ(Progreso(), 19);
    EXPECT_FALSE(escena.DarBandas().front().Completo());
    Pasos(1);
    EXPECT_TRUE(escena.DarBandas().front().Completo());
    escena.OcultarInterfaz(false);
    EXPECT_FALSE(escena.EstaOculta()) << "the panels show under the bands";
    EXPECT_EQ(escena.DarBandas().size(), 1u);

    escena.ActivarCinemascope(false);
    EXPECT_FALSE(escena.EstaBloqueada());
    EXPECT_FALSE(escena.EstaOculta());
    Pasos(19);
    EXPECT_EQ(Progreso(), 1);
    Pasos(1);
    EXPECT_TRUE(escena.DarBandas().empty());
}

TEST_F(EscenaInterfazTest, AnInterfaceHiddenBeforeTheBandsStaysHiddenAfterThem) {
    const struct {
        bool ocultaAntes;
        bool ocultaDespues;
    } casos[] = {{false, false}, {true, true}};
    for (const auto& caso : casos) {
        escena.OcultarInterfaz(caso.ocultaAntes);
        escena.ActivarCinemascope(true);
        escena.ActivarCinemascope(false);
        EXPECT_EQ(escena.EstaOculta(), caso.ocultaDespues) << caso.ocultaAntes;
    }
}

TEST_F(EscenaInterfazTest, AVoiceOverWaitsForTheBandsThenLastsItsSoundsWholeSeconds) {
    escena.ActivarCinemascope(true);
    escena.AnyadirLocucion("VOZ1", "Ave", 100, 5, 6);
    Pasos(19);
    EXPECT_TRUE(sonidos.tocados.empty());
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

TEST_F(EscenaInterfazTest, TheTitleSetsItsHandleAtItsFirstTickAndShowsOnce) {
    CHandleBool* fin = NuevoBool();
    fin->PonerValor(true);
    escena.ActivarPresentacion(true, "TITULO", "SUBTITULO", fin);
    EXPECT_FALSE(fin->DarValor());
    EXPECT_TRUE(escena.TituloMostrado());
    escena.ActivarPresentacion(true, "OTRO", "", nullptr);
    EXPECT_EQ(escena.DarTextoTitulo(0), "TITULO") << "a second title does nothing";
    EXPECT_EQ(escena.DarTextoTitulo(1), "SUBTITULO");
    Pasos(1);
    EXPECT_TRUE(fin->DarValor());
    EXPECT_FALSE(escena.TituloMostrado());

    CHandleBool* otro = NuevoBool();
    escena.ActivarPresentacion(true, "TITULO", "", otro);
    Disponer(otro);
    Pasos(1);
    EXPECT_FALSE(escena.TituloMostrado()) << "a disposed handle is skipped";
}

TEST_F(EscenaInterfazTest, EscapeSetsTheInterruptHandleWhileTheScriptHoldsIt) {
    escena.Interrumpir();
    CHandleBool* interrupcion = NuevoBool();
    interrupcion->PonerValor(true);
    escena.PonerHandleInterrupcion(interrupcion);
    EXPECT_FALSE(interrupcion->DarValor());
    escena.Interrumpir();
    EXPECT_TRUE(interrupcion->DarValor());
    escena.Interrumpir();
    EXPECT_TRUE(interrupcion->DarValor()) << "a repeated press";
    Disponer(interrupcion);
    escena.Interrumpir();
}

TEST_F(EscenaInterfazTest, ASynchronisationPointPassesWhenTheCameraAndTheVoicesReachIt) {
    CHandleBool* espera = NuevoBool();
    escena.ActivarCinemascope(true);
    camara.EncolarPausa(1000.0f);
    escena.AnyadirLocucion("", "Uno", 66 * 30, 0, 0);
    escena.AnyadirPuntoSincronia();
    escena.PonerHandleEsperaSincronizacion(espera);
    camara.EjecutarOrdenes();
    int pasos = 0;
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
