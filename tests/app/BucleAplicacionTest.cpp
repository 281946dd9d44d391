#include "app/BucleAplicacion.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Aplicacion.h"
#include "app/ModoAplicacion.h"
#include "app/Temporizador.h"
#include "tests/app/BucleLimpio.h"
#include "tests/app/RelojPrueba.h"

namespace {

// Counts what the loop asks of the mode in the current frame.
class CModoContador final : public CModoAplicacion {
public:
    int pasos = 0;
    int ticks = 0;
    int descartes = 0;
    std::vector<float> fracciones;
    // The next tick or logic step asks for a resynchronisation.
    bool resincronizarEnTick = false;
    bool resincronizarEnPaso = false;

    bool Actualizar(uint32_t) override {
        ++pasos;
        Resincronizar(resincronizarEnPaso);
        return true;
    }
    void ActualizarTick(uint32_t) override {
        ++ticks;
        Resincronizar(resincronizarEnTick);
    }
    void Interpolar(float fraccion) override { fracciones.push_back(fraccion); }
    void InterpolarTick(float fraccion) override { fracciones.push_back(fraccion); }
    bool ProcesarMensajes() override { return false; }
    void DescartarRetraso(uint32_t* relojPasos, const uint32_t* ahora) override {
        ++descartes;
        CModoAplicacion::DescartarRetraso(relojPasos, ahora);
    }
    void NuevoFrame() {
        pasos = ticks = descartes = 0;
    }

private:
    static void Resincronizar(bool& pedir) {
        if (pedir) {
            PedirResincronizacion();
            pedir = false;
        }
    }
};

struct TCasoBucle {
    const char* nombre;
    uint32_t inicio;             // the clock at the start
    uint32_t opciones;           // options word
    int32_t inferior, superior;  // step bounds set once the loop runs; 0: the initial ones
    std::vector<uint32_t> frames;  // length of each frame in ms
    std::vector<int> pasos;        // logic steps expected per frame (empty: not checked)
    std::vector<int> ticks;        // ticks expected per frame (empty: not checked)
    std::vector<int> limites;      // step limit expected after each frame (empty: not checked)
    bool ticksAlcanzanAhora;       // after the last frame the tick clock is now
    int descartes;                 // backlog drops over all frames (-1: not checked)
};

// Test names and failure messages show the case's name, not the bytes of the record.
void PrintTo(const TCasoBucle& caso, std::ostream* os) {
    *os << caso.nombre;
}

class BucleAplicacionTabla : public testing::TestWithParam<TCasoBucle> {
protected:
    void SetUp() override {
        limiteInferior_ = DarLimiteInferiorPasos();
        limiteSuperior_ = DarLimiteSuperiorPasos();
        DarTemporizador()->PonerReloj(&reloj_);
        PonerDescartarRetraso(true);
        modo_ = new CModoContador();
        PonerModoAplicacion(modo_);
        PonerTipoModo(kModoMenu);
    }
    void TearDown() override {
        PonerModoAplicacion(nullptr);
        PonerTipoModo(kModoNinguno);
        PonerLimitesPasos(limiteInferior_, limiteSuperior_);
        DarTemporizador()->PonerReloj(nullptr);
        DarTemporizador()->End();
    }

    CBucleLimpio limpio_;
    CRelojPrueba reloj_;
    CModoContador* modo_ = nullptr;
    int32_t limiteInferior_ = 0;
    int32_t limiteSuperior_ = 0;
};

TEST_P(BucleAplicacionTabla, Frames) {
    const TCasoBucle& caso = GetParam();
    reloj_.ticks = caso.inicio;
    PonerOpcionesAplicacion(caso.opciones);
    DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
    CBucleAplicacion bucle;
    bucle.Preparar();
    if (caso.superior != 0) {
        PonerLimitesPasos(caso.inferior, caso.superior);
    }
    int descartes = 0;
    for (size_t i = 0; i < caso.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        modo_->NuevoFrame();
        reloj_.ticks += caso.frames[i];
        EXPECT_FALSE(bucle.Iterar());
        descartes += modo_->descartes;
        if (!caso.pasos.empty()) {
            EXPECT_EQ(modo_->pasos, caso.pasos[i]);
        }
        if (!caso.ticks.empty()) {
            EXPECT_EQ(modo_->ticks, caso.ticks[i]);
        }
        if (!caso.limites.empty()) {
            EXPECT_EQ(bucle.DarLimitePasos(), caso.limites[i]);
        }
    }
    if (caso.ticksAlcanzanAhora) {
        EXPECT_EQ(bucle.DarRelojTicks(), reloj_.ticks);
        EXPECT_EQ(bucle.DarRelojPasos(), reloj_.ticks);
    }
    if (caso.descartes >= 0) {
        EXPECT_EQ(descartes, caso.descartes);
    }
    for (float fraccion : modo_->fracciones) {
        EXPECT_GE(fraccion, 0.0f);
        EXPECT_LE(fraccion, 1.0f);
    }
}

const std::vector<uint32_t> kDiezFrames100(10, 100);

INSTANTIATE_TEST_SUITE_P(
    Casos, BucleAplicacionTabla,
    testing::Values(
        // N stays 1 under the initial bounds; every frame that hits it drops its backlog.
        TCasoBucle{"LimitesIniciales", 1000, 0, 0, 0, std::vector<uint32_t>(15, 200),
                   std::vector<int>(15, 1), {}, std::vector<int>(15, 1), false, 15},
        // 11 calm frames raise N to 2; one busy frame lowers it again.
        TCasoBucle{"LimiteSubeYBaja", 1000, 0, 1, 10,
                   {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 200},
                   {},
                   {},
                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1},
                   false,
                   -1},
        TCasoBucle{"FrameDe700ms", 1000, 0, 0, 0, {700}, {1}, {10}, {1}, true, 1},
        TCasoBucle{"NonStop", 1000, kOpcionNonStop, 0, 0, {3, 500, 0, 66, 1},
                   {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {}, false, 0},
        // 40 ms frames: a step on each frame whose clock passes the next multiple of 66 ms.
        TCasoBucle{"Grabacion", 1000, kOpcionGrabacion, 0, 0, std::vector<uint32_t>(10, 0),
                   {0, 1, 0, 1, 1, 0, 1, 0, 1, 1}, {}, {}, false, 0},
        TCasoBucle{"Reloj100ms", 1000, 0, 0, 0, kDiezFrames100, {},
                   {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {}, false, -1},
        // The same frames across the 32-bit wrap of the millisecond clock.
        TCasoBucle{"RelojDaLaVuelta", 0xFFFFFF00u, 0, 0, 0, kDiezFrames100, {},
                   {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, {}, false, -1}),
    [](const testing::TestParamInfo<TCasoBucle>& info) { return info.param.nombre; });

// The loop on a clock of the test's, one frame at a time.
class BucleAplicacionFrames : public testing::Test {
protected:
    void SetUp() override {
        reloj_.ticks = 1000;
        DarTemporizador()->PonerReloj(&reloj_);
        DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
        modo_ = new CModoContador();
        PonerModoAplicacion(modo_);
        bucle_.Preparar();
    }
    void TearDown() override {
        PonerModoAplicacion(nullptr);
        DarTemporizador()->PonerReloj(nullptr);
        DarTemporizador()->End();
    }
    void Frame(uint32_t duracion) {
        modo_->NuevoFrame();
        reloj_.ticks += duracion;
        bucle_.Iterar();
    }

    CBucleLimpio limpio_;
    CRelojPrueba reloj_;
    CModoContador* modo_ = nullptr;
    CBucleAplicacion bucle_;
};

TEST_F(BucleAplicacionFrames, ResincronizarTiraElTiempoAcumulado) {
    Frame(20);
    PedirResincronizacion();
    Frame(5000);
    // Exactly one tick and one step, not a catch-up of 5 s.
    EXPECT_EQ(modo_->ticks, 1);
    EXPECT_EQ(modo_->pasos, 1);
    EXPECT_EQ(DarTiempoFrame(), reloj_.ticks);
    // The clocks start again from the end of that frame.
    EXPECT_EQ(bucle_.DarRelojPasos(), reloj_.ticks);
    Frame(20);
    EXPECT_EQ(modo_->pasos, 0);
}

// Only a resynchronisation asked for by a logic step ends the frame's steps at once; one asked
// for by a tick waits for the next frame.
TEST(BucleAplicacion, ResincronizarDuranteUnPasoCortaLosPasosDelFrame) {
    struct TCaso {
        const char* nombre;
        bool enTick;
        int pasos;                // logic steps of the 300 ms frame
        bool relojPasosEsAhora;  // the step clock snapped to the frame's time
    };
    const TCaso casos[] = {{"en un tick", true, 4, false}, {"en un paso", false, 1, true}};
    const int32_t inferior = DarLimiteInferiorPasos();
    const int32_t superior = DarLimiteSuperiorPasos();
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        CBucleLimpio limpio;
        CRelojPrueba reloj;
        reloj.ticks = 1000;
        DarTemporizador()->PonerReloj(&reloj);
        DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
        PonerLimitesPasos(1, 10);
        auto* modo = new CModoContador();
        PonerModoAplicacion(modo);
        CBucleAplicacion bucle;
        bucle.Preparar();
        modo->NuevoFrame();
        modo->resincronizarEnTick = caso.enTick;
        modo->resincronizarEnPaso = !caso.enTick;
        reloj.ticks += 300;
        bucle.Iterar();
        EXPECT_EQ(modo->pasos, caso.pasos);
        EXPECT_EQ(bucle.DarRelojPasos() == DarTiempoFrame(), caso.relojPasosEsAhora);
        // The next frame takes the request either way: one step, whatever time has gone by.
        modo->NuevoFrame();
        reloj.ticks += 5000;
        bucle.Iterar();
        EXPECT_EQ(modo->pasos, 1);
        PonerModoAplicacion(nullptr);
        DarTemporizador()->PonerReloj(nullptr);
        DarTemporizador()->End();
    }
    PonerLimitesPasos(inferior, superior);
}

TEST_F(BucleAplicacionFrames, RestaurarVolumenesEsperaMedioSegundoUnaVez) {
    PedirRestaurarVolumenes();
    const uint32_t antes = reloj_.ticks;
    EXPECT_TRUE(EjecutarPasoLogico(antes));
    EXPECT_EQ(reloj_.ticks - antes, 500u);
    EXPECT_FALSE(TomarPeticionRestaurarVolumenes());
    EXPECT_TRUE(EjecutarPasoLogico(reloj_.ticks));
    EXPECT_EQ(reloj_.ticks - antes, 500u);
}

TEST(BucleAplicacion, SinModoElPasoNoCuenta) {
    EXPECT_FALSE(EjecutarPasoLogico(0));
}

// The frame wait sleeps through what is left of the 10 ms in one sleep: an idle frame keeps no
// core busy.
TEST(BucleAplicacion, EsperaDiezMsEntreFrames) {
    CRelojPrueba reloj;
    reloj.ticks = 5000;
    DarTemporizador()->PonerReloj(&reloj);
    DarTemporizador()->Init(true, CTemporizador::kPasoFijoDefecto);
    DarTemporizador()->MarcarInicioFrame();
    reloj.ticks += 3;
    EXPECT_EQ(DarTemporizador()->Leer(true, 10), 5010u);
    EXPECT_EQ(reloj.esperas, std::vector<uint32_t>{7});
    EXPECT_EQ(DarTemporizador()->Leer(true, 0), 5010u);
    EXPECT_EQ(reloj.esperas.size(), 1u);
    DarTemporizador()->PonerReloj(nullptr);
    DarTemporizador()->End();
}

TEST(BucleAplicacion, FPSGrabacionDaElPasoFijo) {
    PonerFPSGrabacion(25);
    EXPECT_EQ(DarPasoFijoGrabacion(), 40);
    PonerFPSGrabacion(3);
    EXPECT_EQ(DarPasoFijoGrabacion(), 333);
    EXPECT_EQ(DarTemporizador()->DarPasoFijo(), 333);
    // No frame rate, no step: the last one stays.
    PonerFPSGrabacion(0);
    EXPECT_EQ(DarPasoFijoGrabacion(), 333);
    // Above 1000 frames a second the step would be 0 ms and the recording would never advance.
    PonerFPSGrabacion(2000);
    EXPECT_EQ(DarPasoFijoGrabacion(), 1);
    EXPECT_EQ(DarTemporizador()->DarPasoFijo(), 1);
    PonerFPSGrabacion(25);
}

}  // namespace
