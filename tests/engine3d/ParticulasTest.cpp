/*
 * Checks particle emitters, updaters and the turbulence field by running them inside one effect.
 * Iniciar ties an emitter, an updater and optionally a wind field to the effect and starts it
 * empty; Emitir then adds particles to the current buffer and Actualizar, given the time in
 * milliseconds, moves and ages them. The effect holds two particle buffers, older and newer, and
 * Interpolar blends them into a third one for drawing. Tests that need exact positions fix the
 * random draw first or use sizes of zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine3d/effects/ActualizadorParticulas.h"
#include "engine3d/effects/EmisorParticulas.h"
#include "engine3d/effects/Turbulencia.h"
#include "EfectosPrueba.h"

namespace {

using efectos_prueba::CEfectoPrueba;

class ParticulasTest : public efectos_prueba::EfectosTest {
protected:
    // A buffer of -1 means the current one, looked up at each call because the current index can
    // change. The particle is returned as a copy.
    TParticula Particula(int32_t i, int32_t buffer = -1) {
        return efecto.DarBuffer(buffer < 0 ? efecto.DarActual() : buffer)[i];
    }
    int32_t Numero() { return efecto.DarBuffer(efecto.DarActual()).DarNumero(); }

    // One effect serves several runs within a test: each Iniciar empties it, so counts and indices
    // start again from zero.
    CEfectoPrueba efecto;
};

TEST_F(ParticulasTest, EmittersKeepTheirDocumentedCornerCases) {
    // A computed life of 0 still gives a ratio: initial life 1.
    FijarAzar(0);
    CEmisorRectangulo rectangulo;
    (void)rectangulo.Init({0, 0, 0.0f, 0.0f, 0.0f});
    CEmisorAnillo anillo;
    (void)anillo.Init({0, 0, 0.5f, {0.0f, 0.0f}, 0.0f, 2.0f});
    // Both emitters go through the same checks by way of their base class, with Emitir called on
    // the emitter itself and a count of 1.
    for (CEmisorParticulas* emisor : std::vector<CEmisorParticulas*>{&rectangulo, &anillo}) {
        ASSERT_EQ(efecto.Iniciar(gestor, 10, emisor, nullptr, nullptr), 0);
        efecto.PonerPosicion(3.0f, 1.0f, 4.0f);
        emisor->Emitir(1, &efecto, nullptr);
        ASSERT_EQ(Numero(), 1);
        EXPECT_EQ(Particula(0).vida, 0u);
        // With 0 over 1 the remaining share of life is 0; an initial life of 0 would leave nothing
        // to divide by.
        EXPECT_EQ(Particula(0).vidaInicial, 1u);
        EXPECT_EQ(Particula(0).color, 0xFFFFFFu);
    }
    // The rectangle of no size puts it on the effect; serials count from the emitter's Init.
    (void)rectangulo.Init({0, 0, 0.0f, 0.0f, 0.0f});
    // The loop above has already taken a serial from this emitter, which is why it was initialised
    // again before expecting serials from 0.
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, nullptr, nullptr), 0);
    efecto.PonerPosicion(3.0f, 1.0f, 4.0f);
    // The fixed draw is replaced here: with a rectangle of no size the position may not depend on
    // the draw.
    PonerFuenteAzarEfectos(nullptr);
    for (int i = 0; i < 5; i++) {
        efecto.Emitir();
        EXPECT_FLOAT_EQ(Particula(i).x, 3.0f);
        EXPECT_FLOAT_EQ(Particula(i).y, 1.0f);
        EXPECT_FLOAT_EQ(Particula(i).z, 4.0f);
        EXPECT_EQ(Particula(i).serie, uint32_t(i));
    }
    // A draw of 0 on the ring: inner radius + ring width along +x.
    FijarAzar(0);
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &anillo, nullptr, nullptr), 0);
    efecto.PonerPosicion(3.0f, 1.0f, 4.0f);
    efecto.Emitir();
    // 0.5 and 2.0 add up to 2.5, so the particle lies at x = 5.5 while z stays at the effect's 4.
    EXPECT_FLOAT_EQ(Particula(0).x, 3.0f + 2.5f);
    EXPECT_FLOAT_EQ(Particula(0).z, 4.0f);
}

TEST_F(ParticulasTest, ATrailLaysTwoHundredAtMostAlongThePathAndNoneWithoutOne) {
    CEmisorEstela estela;
    (void)estela.Init({300, 0, 0.0f, 0.0f});
    // Room for 400 shows that the stop at 200 is the emitter's own limit and not a full buffer.
    // The spacing is 0, so the steps never advance and all the particles stay at x = 2.
    ASSERT_EQ(efecto.Iniciar(gestor, 400, &estela, nullptr, nullptr), 0);
    efecto.PonerPosicion(2.0f, 0.0f, 0.0f);
    efecto.Emitir();
    ASSERT_EQ(Numero(), 200);
    for (int32_t i = 0; i < 200; i++) {
        EXPECT_FLOAT_EQ(Particula(i).x, 2.0f);
    }
    // The effect has not moved since the last emission, so there is no path to lay particles on.
    efecto.Emitir();
    EXPECT_EQ(Numero(), 200);

    // Steps back from the current position; a life of 0 stays 0 and goes at the next update.
    CEmisorEstela corta;
    (void)corta.Init({0, 0, 1.0f, 0.0f});
    CActualizadorHumo quieto;
    (void)quieto.Init();
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &corta, &quieto, nullptr), 0);
    efecto.PonerPosicion(2.5f, 0.0f, 0.0f);
    efecto.Emitir();
    // A path of 2.5 with a spacing of 1 gives particles at 2.5, 1.5 and 0.5. That takes a path
    // from 0, so Iniciar does not keep the 2.0 of the run before.
    ASSERT_EQ(Numero(), 3);
    EXPECT_FLOAT_EQ(Particula(1).x, 1.5f);
    EXPECT_EQ(Particula(0).vidaInicial, 0u);
    efecto.Actualizar(0);
    EXPECT_EQ(Numero(), 0);
}

TEST_F(ParticulasTest, SourcesEmitOnlyOnceRegisteredAndBurstOnlyOnce) {
    CEmisorFocos focos;
    (void)focos.Init({1000, 0, 0.0f, 0.0f, 0.0f}, false);
    ASSERT_EQ(efecto.Iniciar(gestor, 50, &focos, nullptr, nullptr), 0);
    efecto.Emitir();
    EXPECT_EQ(Numero(), 0);

    TFocoParticulas foco{0, 5.0f, 1.0f, 6.0f, 0.5f, nullptr};
    // The call writes the id into the caller's struct, so foco must be the same object in the
    // calls that follow.
    focos.AnyadirFocoConRafaga(&foco, &efecto, nullptr);
    EXPECT_EQ(foco.id, 1u);
    EXPECT_EQ(Numero(), 5);
    for (int32_t i = 0; i < 5; i++) {
        EXPECT_LE(Particula(i).vida, 500u);
        // The life is scaled by the source's intensity: 1000 * 0.5 = 500. What is left of it may
        // differ within the burst, so only its upper bound is checked.
        EXPECT_EQ(Particula(i).vidaInicial, 500u);
        EXPECT_FLOAT_EQ(Particula(i).intensidad, 0.5f);
    }
    focos.AnyadirFocoConRafaga(&foco, &efecto, nullptr);
    EXPECT_EQ(Numero(), 5);
    focos.AnyadirFoco(&foco);
    // Three calls have passed the same source and it is listed once, so the next emission adds a
    // single particle, at index 5.
    EXPECT_EQ(focos.DarNumFocos(), 1);
    efecto.Emitir();
    EXPECT_EQ(Numero(), 6);
    EXPECT_FLOAT_EQ(Particula(5).y, 1.0f);
    focos.QuitarFoco(&foco);
    efecto.Emitir();
    EXPECT_EQ(Numero(), 6);
}

TEST_F(ParticulasTest, AParticleBornWithSixtySixMillisecondsLivesOneUpdate) {
    CEmisorRectangulo rectangulo;
    (void)rectangulo.Init({66, 0, 0.0f, 0.0f, 0.0f});
    CActualizadorHumo humo;
    (void)humo.Init();
    humo.PonerVelocidad(CrearVector3(0.0f, 1.0f, 0.0f), 15);
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, &humo, nullptr), 0);
    efecto.Emitir();
    // The update at time 0 moves the particle by a full tick but takes no life from it; the one at
    // 66 takes 66 and leaves 0.
    efecto.Actualizar(0);
    ASSERT_EQ(Numero(), 1);
    EXPECT_EQ(Particula(0).vida, 66u);
    EXPECT_FLOAT_EQ(Particula(0).y, 1.0f);
    efecto.Actualizar(66);
    EXPECT_EQ(Numero(), 0);
    // Interpolar reads both buffers, so the dead particle must be gone from the older one as well.
    EXPECT_EQ(efecto.DarBuffer(1 - efecto.DarActual()).DarNumero(), 0);
}

TEST_F(ParticulasTest, InterpolationRunsFromTheOlderBufferToTheNewer) {
    ASSERT_EQ(efecto.Iniciar(gestor, 10, nullptr, nullptr, nullptr), 0);
    CBufferParticulas& viejo = efecto.DarBuffer(1 - efecto.DarActual());
    CBufferParticulas& nuevo = efecto.DarBuffer(efecto.DarActual());
    // Moving; dead in the older buffer; dead during the last tick.
    const TParticula o[3] = {{0, 0, 0, 100, 200}, {5, 0, 0, 0, 200}, {7, 0, 0, 30, 200}};
    const TParticula n[3] = {{2, 0, 0, 34, 200}, {5, 0, 0, 0, 200}, {9, 0, 0, 0, 200}};
    // The fields are x, y, z, life and initial life. Equal indices in the two buffers are the same
    // particle, so both must be filled in step.
    for (int i = 0; i < 3; i++) {
        viejo.Agregar(o[i]);
        nuevo.Agregar(n[i]);
    }
    efecto.Interpolar(nullptr, 0.0f);
    CBufferParticulas& dibujo = efecto.DarInterpolado();
    // The second particle is left out because it is dead in the older buffer. The third still had
    // 30 there, so it is drawn, held at its older x of 7 instead of sliding to 9.
    ASSERT_EQ(dibujo.DarNumero(), 2);
    EXPECT_FLOAT_EQ(dibujo[0].x, 0.0f);
    EXPECT_EQ(dibujo[0].vida, 100u);
    EXPECT_FLOAT_EQ(dibujo[1].x, 7.0f);
    efecto.Interpolar(nullptr, 1.0f);
    ASSERT_EQ(dibujo.DarNumero(), 2);
    EXPECT_FLOAT_EQ(dibujo[0].x, 2.0f);
    EXPECT_EQ(dibujo[0].vida, 34u);
    EXPECT_FLOAT_EQ(dibujo[1].x, 7.0f);
    efecto.Interpolar(nullptr, 0.5f);
    EXPECT_FLOAT_EQ(dibujo[0].x, 1.0f);
    // Halfway between 100 and 34 is 67; the life is blended like the position.
    EXPECT_EQ(dibujo[0].vida, 67u);
    // The box holds the living particles with their radius.
    TVector3 minimo, maximo;
    efecto.DarCaja(&minimo, &maximo);
    EXPECT_FLOAT_EQ(minimo.x, 0.0f);
    // At 0.5 the drawn particles are at x = 1 and x = 7, and a radius of 1 widens the box to 0 and
    // 8.
    EXPECT_FLOAT_EQ(maximo.x, 8.0f);
}

TEST_F(ParticulasTest, AStoppedEffectLivesUntilItsParticlesHaveDied) {
    CEmisorRectangulo rectangulo;
    (void)rectangulo.Init({100, 0, 0.0f, 0.0f, 0.0f});
    CActualizadorHumo humo;
    (void)humo.Init();
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, &humo, nullptr), 0);
    efecto.Emitir();
    efecto.Actualizar(0);
    // Switching off only starts the stop: the effect remains active while it has particles.
    efecto.Activar(false);
    EXPECT_TRUE(efecto.IsParando());
    efecto.Actualizar(66);
    EXPECT_TRUE(efecto.IsActivo());
    efecto.Actualizar(132);  // the particle dies here
    EXPECT_TRUE(efecto.IsActivo());
    // Life runs 100, 34, 0 over the updates at 66 and 132. The effect turns inactive one update
    // later, the first to begin with no particles.
    efecto.Actualizar(198);
    EXPECT_FALSE(efecto.IsActivo());
    EXPECT_FALSE(efecto.IsParando());

    ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, &humo, nullptr), 0);
    efecto.Activar(false);
    // Nothing was emitted in this run, so the first update already ends it.
    efecto.Actualizar(0);
    EXPECT_FALSE(efecto.IsActivo());
    // Switched on again it lives.
    efecto.Activar(true);
    EXPECT_TRUE(efecto.IsActivo());
    EXPECT_FALSE(efecto.IsParando());
}

TEST_F(ParticulasTest, SettersClampMaskAndBlendThePosition) {
    ASSERT_EQ(efecto.Iniciar(gestor, 10, nullptr, nullptr, nullptr), 0);
    const struct {
        float dada;
        float guardada;
    } intensidades[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}};
    for (const auto& caso : intensidades) {
        efecto.PonerIntensidad(caso.dada);
        EXPECT_FLOAT_EQ(efecto.DarIntensidad(), caso.guardada);
    }
    // The top byte is masked off and only the 24 bits of colour are kept.
    efecto.PonerColor(0xAB123456);
    EXPECT_EQ(efecto.DarColor(), 0x123456u);

    efecto.PonerPosicion(1.0f, 0.0f, 0.0f);
    // The second call keeps the first position as the older end of the blend: x runs from 1 to 3
    // and z from 0 to 2, so 0.5 gives 2 and 1.
    efecto.PonerPosicion(3.0f, 0.0f, 2.0f);
    efecto.Interpolar(nullptr, 0.0f);
    EXPECT_FLOAT_EQ(efecto.DarPosicionInterpolada().x, 1.0f);
    efecto.Interpolar(nullptr, 0.5f);
    EXPECT_FLOAT_EQ(efecto.DarPosicionInterpolada().x, 2.0f);
    EXPECT_FLOAT_EQ(efecto.DarPosicionInterpolada().z, 1.0f);
    efecto.Interpolar(nullptr, 1.0f);
    EXPECT_FLOAT_EQ(efecto.DarPosicionInterpolada().x, 3.0f);
}

TEST_F(ParticulasTest, TurbulencePushesDownAndSidewaysOnlyWhileOn) {
    CTurbulencia turbulencia;
    (void)turbulencia.Init(15);
    for (int paso = 0; paso < 50; paso++) {
        turbulencia.Avanzar();
        for (float x : {0.0f, 13.5f, 70.0f}) {
            const TVector3 p = CrearVector3(x, 2.0f, 40.0f - x);
            const TVector3 d = turbulencia.DarDesplazamiento(p);
            // The push per tick shrinks with the tick rate: at 15 a second g is 0.05, so y stays
            // between -0.1 and 0.
            const float g = 0.75f / 15.0f;
            EXPECT_LE(d.y, 0.0f);
            EXPECT_GE(d.y, -2.0f * g);
            EXPECT_GE(d.x, 0.0f);
        }
    }
    turbulencia.PonerActiva(false);
    const TVector3 d = turbulencia.DarDesplazamiento(CrearVector3(1, 2, 3));
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.z, 0.0f);

    ICampoViento* viento = CrearCampoViento(15);
    ASSERT_NE(viento, nullptr);
    // The cast holds because the factory builds a CTurbulencia behind the interface. The caller
    // owns the field and deletes it through that interface.
    EXPECT_TRUE(static_cast<CTurbulencia*>(viento)->IsActiva());
    viento->Actualizar();
    delete viento;
    EXPECT_EQ(CrearCampoViento(0), nullptr);
}

TEST_F(ParticulasTest, UpdatersMoveEachParticleByItsOwnVelocityPerTick) {
    CEmisorRectangulo rectangulo;
    (void)rectangulo.Init({1000, 0, 0.0f, 0.0f, 0.0f});
    CActualizadorAscenso ascenso;
    ascenso.PonerVelocidad(0.18f, 15);
    CActualizadorAscenso ascensoLento;
    ascensoLento.PonerVelocidad(0.18f, 30);
    CActualizadorHumo humo;
    humo.PonerVelocidad(CrearVector3(0.0f, 0.04f, 0.02f), 15);
    CActualizadorExplosion explosion;
    explosion.PonerParametros({CrearVector3(0.0f, 0.1f, 0.0f), 4.8f, TVector3{}}, 15);
    CActualizadorEspiral espiral;
    espiral.PonerVelocidad(0.5f, 15);
    CActualizadorRemolino remolino;
    remolino.PonerVelocidad(0.5f, 15);
    // Velocities are stated for 15 ticks a second, so at 30 the same 0.18 moves 0.09 per tick.
    // Half the intensity also halves the move. The y of -2 in the spiral and whirl rows only marks
    // it as unchecked.
    const struct {
        const char* nombre;
        CActualizadorParticulas* actualizador;
        float intensidad;
        float modulo;  // of the tick's move; < 0: not checked
        float y;       // < -1: not checked
    } casos[] = {{"rise", &ascenso, 1.0f, 0.18f, 0.18f},
                 {"rise at half intensity", &ascenso, 0.5f, 0.09f, 0.09f},
                 {"rise at thirty steps a second", &ascensoLento, 1.0f, 0.09f, 0.09f},
                 {"smoke", &humo, 1.0f, std::sqrt(0.04f * 0.04f + 0.02f * 0.02f), 0.04f},
                 {"spiral", &espiral, 1.0f, 0.5f, -2.0f},
                 {"whirl", &remolino, 1.0f, 0.5f, -2.0f},
                 {"burst", &explosion, 1.0f, -1.0f, 0.2f}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        (void)caso.actualizador->Init();
        // Each updater got its velocity before Init, and the expected moves show that Init keeps
        // it.
        ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, caso.actualizador, nullptr), 0);
        // The intensity must be set before emitting, because it also scales the life: the half
        // intensity row ends with 500 instead of 1000.
        efecto.PonerIntensidad(caso.intensidad);
        efecto.Emitir();
        efecto.Actualizar(0);
        const TParticula p = Particula(0);
        // The particle is born at the origin, so its position after one update is the tick's move.
        const TVector3 paso = CrearVector3(p.x, p.y, p.z);
        if (caso.modulo >= 0.0f) {
            EXPECT_NEAR(paso.Modulo(), caso.modulo, 1e-3f);
        }
        if (caso.y > -1.0f) {
            EXPECT_NEAR(paso.y, caso.y, 1e-3f);
        }
        EXPECT_EQ(p.vida, 1000u * uint32_t(caso.intensidad == 1.0f) +
                              500u * uint32_t(caso.intensidad == 0.5f));
    }
    // Turbulence only pushes smoke down and sideways: it never rises faster than its own speed.
    CTurbulencia turbulencia;
    (void)turbulencia.Init(1);
    (void)humo.Init();
    ASSERT_EQ(efecto.Iniciar(gestor, 10, &rectangulo, &humo, nullptr, &turbulencia), 0);
    efecto.Emitir();
    for (uint32_t tick = 0; tick < 5; tick++) {
        // The effect does not advance the field here; the test does so before each update.
        turbulencia.Avanzar();
        efecto.Actualizar(tick * 66);
    }
    // Five ticks at 0.04 give 0.2 at most; the small margin absorbs rounding.
    EXPECT_LE(Particula(0).y, 5.0f * 0.04f + 1e-5f);
}

}  // namespace
