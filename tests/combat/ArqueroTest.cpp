// An archer troop ordered against a troop through the whole world step: when it shoots, moves or
// fights hand to hand by the distance, and the arrow from its release through its flight to the
// damage, the notices to both troops and the experience of a kill.
#include <gtest/gtest.h>

#include <cstring>

#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "movement/MovimientoTropa.h"
#include "tests/combat/MundoCombate.h"
#include "tests/movement/ProyectilPrueba.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"

namespace {

// Enough world steps for an arrow over the fixture's distances.
constexpr int kTicksVuelo = 100;

class ArqueroTest : public ProyectilPrueba {
protected:
    void SetUp() override {
        ProyectilPrueba::SetUp();
        auto* normal = CrearDefinicion<TDanyoNombrado>();
        std::strcpy(normal->nombre, "NORMAL");
        normal->danyo.proyectil = 80;
        ASSERT_NE(soldado->danyosEstado.Anyadir(normal), nullptr);
        soldado->vida = 10;
        soldado->experienciaPorMuerte = 25;
        std::strcpy(armada.defensa, "NORMAL");

        arco.tipoDanyo = DANYO_FINAL;
        arco.rangoMin = 3.0f;
        arco.rangoMax = 15.0f;
        arco.periodo = 2.0f * kTicksPorSegundoRitmo;
        arco.ritmo = 1.0f / arco.periodo;
        arco.danyo.proyectil = 9;
        tiradores.armaDistancia = &arco;
        tiradores.armaCuerpoCuerpo = &espada;
        tiradores.flags = FLAG_MOVIBLE;
        tiradores.movilidad = MOVILIDAD_MOVIL;
        CDefinicionesTropaPrueba::Unidad("ARQUERO", "ARQUERO", -1, "CUADRO")
            ->velocidadProyectil = 1.0f;

        arqueros = mundo.CrearTropa(roma, 0.0f, CrearVector3(5.0f, 0.0f, 15.0f), 1, "ARQUERO",
                                    "CUADRO", false);
        ASSERT_NE(arqueros, nullptr);
        arqueros->PonerDefFormacion(&tiradores);
        // Every archer's body only records: the first one's load ends when the test says, the
        // others never load, so that one arrow at a time flies.
        for (auto* nodo = arqueros->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerCuerpo(new prueba::CCuerpoPrueba);
        }
        cuerpo = static_cast<prueba::CCuerpoPrueba*>(arqueros->DarUnidad(0)->DarCuerpo());
        blancos = Tropa(galia, 20.0f);
        ASSERT_NE(blancos, nullptr);
        for (CTropa* tropa : {arqueros, blancos}) {
            tropa->DarCerebro()->PonerSinEnfrentamiento(true);
            tropa->PonerMascaraVisibilidad(0xFFFF);
            for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
                nodo->elemento->PonerMascaraVisibilidad(0xFFFF);
            }
        }
        blanco = blancos->DarUnidad(0);
    }

    // The target troop, its first soldier at the distance along x from the archer and the other
    // three far behind it, at the height.
    void Situar(float distancia, float altura = 0.0f) {
        const TVector3 aqui = arqueros->DarPosicion3D();
        const TVector3 punto = CrearVector3(aqui.x + distancia, altura, aqui.z);
        blancos->PonerPosicion3D(punto);
        blanco->PonerPosicion(punto);
        blanco->PonerPosicion3D(punto);
        for (int i = 1; i < blancos->DarUnidades().DarNumElementos(); ++i) {
            blancos->DarUnidad(i)->PonerPosicion(CrearVector3(28.0f, 0.0f, 2.0f + 2.0f * i));
        }
    }
    CComportamientoTropa* Ataque() const { return arqueros->DarComportamiento(); }
    CComportamientoUnidad* Tirador() const { return arqueros->DarUnidad(0)->DarComportamiento(); }
    // World steps until the archer's arrows in flight reach the count; the steps taken.
    int PasosHastaEnVuelo(int32_t enVuelo) {
        int pasos = 0;
        while (Ataque()->DarProyectilesEnVuelo() != enVuelo && pasos < kTicksVuelo) {
            mundo.Actualizar();

            pasos++;
        }
        return pasos;
    }
    // The body's load and shot gestures end, as the real body reports them.
    void CargaTerminada() { Tirador()->ArmaPreparada(); }
    void DisparoTerminado() {
        Tirador()->GolpeTerminado();
        Tirador()->ArmaDescargada();
    }

    CDefFormacion tiradores;
    CTropa* arqueros = nullptr;
    CTropa* blancos = nullptr;
    CUnidad* blanco = nullptr;
    prueba::CCuerpoPrueba* cuerpo = nullptr;
};

TEST_F(ArqueroTest, TheReleasedArrowFliesThroughTheWorldStepAndItsHitsHurtNoteAndKillOnce) {
    Situar(10.0f);
    const int32_t experiencia = roma->DarExperiencia();
    Ataque()->Atacar(blancos->DarHandle(), false);
    struct TFlecha {
        int32_t vida;
        int32_t experiencia;
    };
    for (const TFlecha& flecha : {TFlecha{3, 0}, TFlecha{0, 25}}) {
        SCOPED_TRACE(flecha.vida);
        int pasos = 0;
        while (cuerpo->Contar("Cargar") == 0 && pasos++ < kTicksVuelo) {
            mundo.Actualizar();
        }
        ASSERT_GE(cuerpo->Contar("Cargar"), 1) << "the archer loads before each arrow";
        const int32_t antes = blanco->DarVida();
        CargaTerminada();
        // The first arrow leaves on the update after the load; the second waits for the
        // troop's next stroke, one rhythm (31 ticks) after the first.
        EXPECT_LE(PasosHastaEnVuelo(1), flecha.experiencia == 0 ? 1 : 31);
        EXPECT_EQ(Ataque()->DarProyectilesEnVuelo(), 1) << "exactly one arrow is released";
        EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 1);
        EXPECT_EQ(blanco->DarVida(), antes) << "still in the air";
        DisparoTerminado();
        cuerpo->peticiones.clear();

        EXPECT_LT(PasosHastaEnVuelo(0), kTicksVuelo) << "the arrow lands";
        EXPECT_EQ(blanco->DarVida(), flecha.vida) << "trunc(9 x 80 x 0.01) = 7 a hit";
        EXPECT_EQ(roma->DarExperiencia() - experiencia, flecha.experiencia);
        const CLista<TAgresor*>& agresores = blancos->DarComportamiento()->DarAgresores();
        ASSERT_EQ(agresores.DarNumElementos(), 1);
        EXPECT_EQ(agresores.DarCabeza()->elemento->idTropa, arqueros->DarHandle());
        EXPECT_EQ(agresores.DarCabeza()->elemento->cuenta, 45) << "noted on the hit's tick";
    }
    for (int paso = 0; paso < 5; ++paso) {
        mundo.Actualizar();
    }
    EXPECT_EQ(roma->DarExperiencia() - experiencia, 25) << "the kill's experience comes once";
}

TEST_F(ArqueroTest, TheDistanceDecidesBetweenShootingClosingInAndFightingHandToHand) {
    struct TCaso {
        const char* caso;
        float distancia;
        float altura;
        bool alAlcance;
        float radioAproximacion;  // of the move order; 0 none, -1 not looked at
    };
    const TCaso casos[] = {
        {"at the range", 15.0f, 0.0f, true, 0.0f},
        {"just beyond", 15.1f, 0.0f, false, 14.0f},
        // Out of reach; approach orders come at most every 5 ticks, so none follows the last.
        {"2 higher within the range", 14.0f, 2.0f, false, -1.0f},
        {"inside the minimum range", 2.5f, 0.0f, true, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        arqueros->DarControl().Parar();
        Ataque()->DejarDeAtacar(true);
        Situar(caso.distancia, caso.altura);
        Ataque()->Atacar(blancos->DarHandle(), false);
        mundo.Actualizar();
        EXPECT_EQ((Ataque()->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0, caso.alAlcance);
        EXPECT_EQ((Tirador()->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0,
                  caso.distancia < arco.rangoMin)
            << "hand to hand";
        if (caso.radioAproximacion < 0.0f) {
            continue;
        }
        const bool moviendo = arqueros->DarControl().DarEstado() == ESTADO_MOVER;
        EXPECT_EQ(moviendo, caso.radioAproximacion > 0.0f);
        if (moviendo) {
            EXPECT_EQ(arqueros->DarMovimiento()->DarRadioObjetivo(), caso.radioAproximacion);
        }
    }
}

}  // namespace
