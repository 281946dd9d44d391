// A troop's attack order and its end: the ambush from a closed forest, the fortress mark,
// abilities a fight interrupts, what the troop does once its fight is over (its regroup wait, its
// wall formation, its sound, its way out of an obstacle), and how it walks away from fire.
#include <gtest/gtest.h>

#include <vector>

#include "combat/AvisoFuegoTropas.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Obstaculo.h"
#include "structures/Estructura.h"
#include "tests/combat/MundoComportamientos.h"
#include "tests/combat/PraderaPrueba.h"
#include "troops/ControlTropa.h"
#include "world/EmisorSonidos.h"
#include "world/NombresInternos.h"

namespace {

// An emitter that counts the times the troop's sounds are told to stop.
class CEmisorParadas : public CEmisorSonidos {
public:
    void Parar() override { paradas++; }
    int paradas = 0;
};

class AtaqueTropaTest : public MundoComportamientos {
protected:
    void SetUp() override {
        MundoComportamientos::SetUp();
        armada.flags |= FLAG_CORRER;
        sorpresa = Habilidad("ATAQUE_SORPRESA", FLAG_PERMANECER_ON, FLAG_HABILIDAD_ATAQUE_SORPRESA);
        sorpresa->rangoMaximo = 6.0f;
        propia = Tropa(roma, 10.0f);
        enemiga = Tropa(galia, 14.0f);
        ASSERT_NE(propia, nullptr);
        ASSERT_NE(enemiga, nullptr);
        comportamiento = propia->DarComportamiento();
    }

    // A registered ability that the soldiers' type lists; troops made from then on have it.
    TDefHabilidad* Habilidad(const char* nombre, uint32_t flags, uint32_t activacion) {
        auto* habilidad = CrearDefinicion<TDefHabilidad>();
        habilidad->nombre = InternarNombre(nombre);
        habilidad->flagsTipo = flags;
        habilidad->flagsActivacion = activacion;
        EXPECT_EQ(RegistrarDefHabilidad(habilidad), 0);
        EXPECT_EQ(soldado->habilidades.Insertar(habilidad->nombre, -1), 0);
        return habilidad;
    }
    // The cell (x, z) of the map holds ground of the type.
    void PonerTerreno(int x, int z, uint32_t terreno) {
        TCasillaLogica casilla;
        casilla.palabra[0] = PonerTipoTerreno(0, terreno);
        mundo.DarMapa().PonerCasilla(z, x, casilla);
    }
    CObstaculo* Obstaculo(const TVector2D& centro, float radio) {
        auto* obstaculo = new CObstaculo;
        obstaculo->id = mundo.DarTablaObstaculos().DarSiguienteId();
        obstaculo->centro = centro;
        obstaculo->radio = radio;
        EXPECT_EQ(mundo.DarTablaObstaculos().Insertar(obstaculo->id, obstaculo), 0);
        EXPECT_GT(mundo.AnyadirObstaculo(obstaculo), 0);
        return obstaculo;
    }
    // The point of the troop's last move order; (0, 0) when its last order is no move.
    static TVector2D UltimoDestino(const CTropa* tropa) {
        const TOrdenTropa& orden = tropa->DarControl().DarUltimaOrden();
        return orden.codigo == OT_MOVER ? CrearVector2D(orden.x, orden.z) : TVector2D{};
    }
    void PonerAtacando() {
        comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_ATACANDO);
    }

    CTropa* propia = nullptr;
    CTropa* enemiga = nullptr;
    CComportamientoTropa* comportamiento = nullptr;
    TDefHabilidad* sorpresa = nullptr;  // owned by the registry
};

// The surprise attack reaches 6: a troop hidden in a closed forest starts it on a troop within
// reach; one that has it on keeps it within reach and ends it beyond. Its victim is stopped and
// refuses move orders; the ambusher runs at it, its deadly touches counted. Any order brings the
// troop out of hiding.
TEST_F(AtaqueTropaTest, AnAmbushFromAClosedForestStopsAndHoldsItsVictimAndRunsAtIt) {
    struct TCaso {
        const char* caso;
        bool bosque;
        bool activa;  // before the order
        float distancia;
        bool sorprendida;  // and the ability on after the order
    };
    const TCaso casos[] = {
        {"from the forest, in reach", true, false, 4.0f, true},
        {"from open ground", false, false, 4.0f, false},
        {"from the forest, out of reach", true, false, 6.5f, false},
        {"already on, in reach", false, true, 4.0f, true},
        {"already on, out of reach", false, true, 6.5f, false},
    };
    float z = 3.0f;
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        z += 4.0f;
        PonerTerreno(10, static_cast<int>(z), caso.bosque ? BOSQUE_CERRADO : 0);
        CTropa* emboscada = Tropa(roma, 10.0f);
        CTropa* victima = Tropa(galia, 10.0f + caso.distancia);
        emboscada->PonerPosicion3D(CrearVector3(10.5f, 0.0f, z + 0.5f));
        victima->PonerPosicion3D(CrearVector3(10.5f + caso.distancia, 0.0f, z + 0.5f));
        ASSERT_EQ(emboscada->EstaEnBosque(), caso.bosque);
        emboscada->PonerFlags(emboscada->DarFlags() | FLAG_TROPA_OCULTA_BOSQUE);
        if (caso.activa) {
            emboscada->ActivarHabilidad(sorpresa, nullptr);
        }
        victima->DarControl().PonerEstado(ESTADO_MOVER);
        emboscada->PonerContactosMortales(-1);

        emboscada->DarComportamiento()->Atacar(victima->DarHandle(), false);
        EXPECT_EQ(emboscada->TieneHabilidadActiva("ATAQUE_SORPRESA"), caso.sorprendida);
        EXPECT_EQ((victima->DarBloqueos() & BLOQUEO_MOVIMIENTO) != 0, caso.sorprendida);
        EXPECT_EQ(victima->DarControl().DarEstado() == ESTADO_QUIETO, caso.sorprendida);
        EXPECT_EQ((emboscada->DarFlags() & FLAG_TROPA_CORRIENDO) != 0, caso.sorprendida);
        EXPECT_EQ(emboscada->DarContactosMortales() != -1, caso.sorprendida)
            << "its deadly touches counted";
        EXPECT_EQ(emboscada->DarFlags() & FLAG_TROPA_OCULTA_BOSQUE, 0u) << "out of hiding";
        EXPECT_EQ(emboscada->DarComportamiento()->DarIdObjetivo(), victima->DarHandle());
    }
}

TEST_F(AtaqueTropaTest, TheFortressMarkSaysBothTroopsStandInsideAFortress) {
    Fortaleza(12, 0, 30, 30);
    struct TCaso {
        const char* caso;
        float x;
        bool marca;
    };
    const TCaso casos[] = {{"both inside", 13.0f, true}, {"this troop outside", 10.0f, false}};
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CComportamientoTropa* suyo = Tropa(roma, caso.x)->DarComportamiento();
        suyo->PonerFlags(caso.marca ? 0 : FLAG_COMPORTAMIENTO_FORTALEZA);
        suyo->Atacar(enemiga->DarHandle(), false);
        EXPECT_EQ((suyo->DarFlags() & FLAG_COMPORTAMIENTO_FORTALEZA) != 0, caso.marca);
    }
}

// What the troop picks by itself: nothing while its ambush is on, and never a familiar that
// stands idle.
TEST_F(AtaqueTropaTest, NoTargetOfItsOwnDuringAnAmbushNorAnIdleFamiliar) {
    EXPECT_TRUE(comportamiento->EsObjetivoAtacable(enemiga));
    propia->ActivarHabilidad(sorpresa, nullptr);
    EXPECT_FALSE(comportamiento->EsObjetivoAtacable(enemiga)) << "during the ambush";
    EXPECT_TRUE(comportamiento->EsObjetivoValido(enemiga)) << "an order still may";
    propia->QuitarEfecto(sorpresa);
    CTropa* familiar = Tropa(galia, 13.0f);
    familiar->PonerFlags(familiar->DarFlags() | 0x200000);
    ASSERT_EQ(familiar->DarControl().DarAccion(), nullptr);
    EXPECT_FALSE(comportamiento->EsObjetivoAtacable(familiar));
}

// A troop that carries others fights by order only while it is carried itself.
TEST_F(AtaqueTropaTest, ACarrierTroopTakesNoAttackOrderUntilItIsCarried) {
    TDefUnidad* portadora =
        CDefinicionesTropaPrueba::Unidad("PORTADORA", "TORRE_ASALTO", -1, "CUADRO");
    portadora->flags |= FLAG_CONTENEDOR;
    portadora->maxTropas = 1;
    CTropa* tropa = Tropa(roma, 10.0f, "PORTADORA");
    ASSERT_TRUE(tropa->TieneContenedor());
    EXPECT_FALSE(tropa->DarComportamiento()->EsObjetivoValido(enemiga));
    tropa->PonerEnPlazas(true);
    EXPECT_TRUE(tropa->DarComportamiento()->EsObjetivoValido(enemiga));
}

// A troop that cannot move takes only a troop within reach, unless a frenzy carries it there.
TEST_F(AtaqueTropaTest, ATroopThatCannotMoveTakesATroopOutOfReachOnlyInAFrenzy) {
    TDefHabilidad* frenesi = Habilidad("FRENESI", FLAG_PERMANECER_ON, FLAG_HABILIDAD_FRENESI);
    EXPECT_TRUE(comportamiento->PuedeAtacarTropa(enemiga));
    propia->PonerBloqueos(BLOQUEO_MOVIMIENTO);
    EXPECT_FALSE(comportamiento->PuedeAtacarTropa(enemiga)) << "4 away, a reach of 1";
    propia->ActivarHabilidad(frenesi, nullptr);
    EXPECT_TRUE(comportamiento->PuedeAtacarTropa(enemiga));
}

// An ability in progress that a fight interrupts ends when the troop is ordered to attack, or
// takes a target by itself; any other goes on.
TEST_F(AtaqueTropaTest, AnAbilityThatAFightInterruptsEndsWhenTheTroopTakesATarget) {
    TDefHabilidad* rezo = Habilidad("REZAR", FLAG_ABORTAR_HABILIDAD_AL_COMBATIR, 0x1);
    TDefHabilidad* veneno = Habilidad("VENENO", 0, 0x2);
    for (bool orden : {true, false}) {
        for (TDefHabilidad* habilidad : {rezo, veneno}) {
            SCOPED_TRACE(habilidad->nombre);
            SCOPED_TRACE(orden ? "an order" : "a target of its own");
            propia->DarControl().PonerHabilidadEnCurso(habilidad);
            propia->ActivarHabilidad(habilidad, nullptr);
            if (orden) {
                comportamiento->Atacar(enemiga->DarHandle(), false);
            } else {
                (void)comportamiento->PonerObjetivoActual(enemiga->DarHandle(), false);
            }
            const bool sigue = habilidad == veneno;
            EXPECT_EQ(propia->DarControl().DarHabilidadEnCurso() == habilidad, sigue);
            EXPECT_EQ(propia->TieneHabilidadActivaDef(habilidad), sigue);
            comportamiento->DejarDeAtacar(false);
            propia->QuitarEfecto(habilidad);
        }
    }
}

// Once its fight is over a troop that was striking and stands free waits 5 ticks before it
// regroups; one that was not striking, or that has a machine, does not.
TEST_F(AtaqueTropaTest, AfterAFightOnlyAFreeTroopThatWasStrikingWaitsToRegroup) {
    struct TCaso {
        const char* caso;
        bool atacando;
        bool maquina;
        int32_t espera;
    };
    const TCaso casos[] = {
        {"striking", true, false, 5},
        {"not striking", false, false, 0},
        {"with a machine", true, true, 0},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        propia->PonerIdMaquina(caso.maquina ? Soldado(propia)->DarHandle() : -1);
        propia->DarControl().PonerEsperaReagrupar(0);
        comportamiento->Atacar(enemiga->DarHandle(), false);
        if (caso.atacando) {
            PonerAtacando();
        }
        comportamiento->DejarDeAtacar(false);
        EXPECT_EQ(propia->DarControl().DarEsperaReagrupar(), caso.espera);
    }
    propia->PonerIdMaquina(-1);
}

// A troop in a fire formation on a wall goes back to its type's wall formation once the fight is
// over; a fire formation off the walls stays.
TEST_F(AtaqueTropaTest, AFireFormationOnAWallGoesBackToTheWallFormationAfterTheFight) {
    CDefFormacion* muralla = BuscarDefFormacion("SUELTA");
    ASSERT_NE(muralla, nullptr);
    muralla->flags = FLAG_MURALLA;
    muralla->maximoUnidades = 12;
    muralla->armaCuerpoCuerpo = &espada;
    ASSERT_TRUE(soldado->formaciones.Anyadir(muralla));
    ASSERT_EQ(soldado->DarFormacionMuralla(), muralla);
    struct TCaso {
        const char* caso;
        uint32_t flags;
        bool vuelve;
    };
    const TCaso casos[] = {
        {"fire on a wall", FLAG_FUEGO | FLAG_MURALLA, true},
        {"fire off the walls", FLAG_FUEGO, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        armada.flags = FLAG_MOVIBLE | caso.flags;
        propia->PonerDefFormacion(&armada);
        comportamiento->Atacar(enemiga->DarHandle(), false);
        comportamiento->DejarDeAtacar(false);
        EXPECT_EQ(propia->DarFormacion(), caso.vuelve ? muralla : &armada);
    }
}

// The end of a fight silences the troop's fight, also when it takes its old target again.
TEST_F(AtaqueTropaTest, TheEndOfAFightStopsTheTroopsSounds) {
    auto* emisor = new CEmisorParadas;
    propia->PonerEmisor(emisor);
    comportamiento->DejarDeAtacar(false);
    EXPECT_EQ(emisor->paradas, 0) << "no fight, nothing ends";
    comportamiento->Atacar(enemiga->DarHandle(), false);
    comportamiento->DejarDeAtacar(false);
    EXPECT_EQ(emisor->paradas, 1);
    comportamiento->Atacar(enemiga->DarHandle(), false);
    comportamiento->PonerFlags(comportamiento->DarFlags() | FLAG_COMPORTAMIENTO_RETOMAR);
    comportamiento->DejarDeAtacar(false);
    EXPECT_EQ(emisor->paradas, 2);
}

// A troop left without a target while it stands in exactly one obstacle steps 0.5 out of it, away
// from the obstacle's centre; in two obstacles, or with a machine, it stays.
TEST_F(AtaqueTropaTest, ATroopLeftWithoutATargetStepsOutOfTheOneObstacleItStandsIn) {
    struct TCaso {
        const char* caso;
        std::vector<TVector2D> centros;
        bool maquina;
        float destino;  // x of the step out; 0 none
    };
    const TCaso casos[] = {
        {"one obstacle", {{9.5f, 10.0f}}, false, 10.5f},
        {"reached only by the troop's margin", {{8.7f, 10.0f}}, false, 10.5f},
        {"two obstacles", {{9.5f, 10.0f}, {10.5f, 10.0f}}, false, 0.0f},
        {"with a machine", {{9.5f, 10.0f}}, true, 0.0f},
        {"no obstacle", {}, false, 0.0f},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Tropa(roma, 10.0f);
        std::vector<CObstaculo*> obstaculos;
        for (const TVector2D& centro : caso.centros) {
            obstaculos.push_back(Obstaculo(centro, 1.0f));
        }
        tropa->ActualizarObstaculosCercanos();
        tropa->PonerIdMaquina(caso.maquina ? Soldado(tropa)->DarHandle() : -1);
        CComportamientoTropa* suyo = tropa->DarComportamiento();
        suyo->Atacar(enemiga->DarHandle(), false);
        suyo->DejarDeAtacar(false);
        EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, caso.destino);
        if (caso.destino != 0.0f) {
            EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, 10.0f);
        }
        tropa->PonerIdMaquina(-1);
        for (const CObstaculo* obstaculo : obstaculos) {
            mundo.QuitarObstaculo(obstaculo->id);
        }
        mundo.DestruirTropa(tropa);
    }
}

// A free troop walks 4 cells away from a burning grass cell: east first, else the next quarter
// turn whose point it may enter; a troop that is busy fighting stays.
TEST_F(AtaqueTropaTest, ABurningGrassCellSendsAFreeTroopFourCellsAway) {
    prueba::CPraderaPrueba pradera;
    ASSERT_NO_FATAL_FAILURE(pradera.Init(&mundo, nullptr));
    CEnteCasilla* casilla = pradera.Casilla();
    ASSERT_NE(casilla, nullptr);
    struct TCaso {
        const char* caso;
        bool esteCerrado;  // cell (24, 20)
        uint32_t flags;
        TVector2D destino;  // (0, 0) none
    };
    const TCaso casos[] = {
        {"east is open", false, 0, {24.5f, 20.5f}},
        {"east is closed", true, 0, {20.5f, 24.5f}},
        {"attacking", false, FLAG_COMPORTAMIENTO_ATACANDO, {}},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        TCasillaLogica este;
        este.palabra[0] = caso.esteCerrado ? FLAG_NOPASABLE : 0;
        mundo.DarMapa().PonerCasilla(20, 24, este);
        CTropa* tropa = Tropa(roma, 20.0f);
        tropa->DarComportamiento()->PonerFlags(caso.flags);
        tropa->DarComportamiento()->AvisarFuego(casilla);
        EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, caso.destino.x);
        EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, caso.destino.z);
        mundo.DestruirTropa(tropa);
    }
}

// Archers ordered onto grass: within their bow's reach they stop and strike it, beyond it they
// walk to the cell.
TEST_F(AtaqueTropaTest, ArchersStrikeGrassInReachAndWalkToGrassBeyondIt) {
    prueba::CPraderaPrueba pradera;
    ASSERT_NO_FATAL_FAILURE(pradera.Init(&mundo, nullptr));
    CEnteCasilla* casilla = pradera.Casilla();
    ASSERT_NE(casilla, nullptr);
    casilla->PonerMascaraVisibilidad(static_cast<uint16_t>(1u << roma->DarJugador()));
    TDefArma arco;
    arco.tipo = TIPO_DISTANCIA;
    arco.rangoMax = 12.0f;
    CDefFormacion tiradores;
    tiradores.armaDistancia = &arco;
    tiradores.flags = FLAG_MOVIBLE;
    tiradores.movilidad = MOVILIDAD_MOVIL;
    struct TCaso {
        const char* caso;
        float x;  // the troop stands at (x, 10); the grass at (20.5, 20.5)
        bool andando;
        bool golpea;
    };
    const TCaso casos[] = {
        {"in reach, standing", 20.5f, false, true},
        {"in reach, walking", 20.5f, true, true},
        {"beyond reach", 4.0f, false, false},
    };
    for (const TCaso& caso : casos) {
        SCOPED_TRACE(caso.caso);
        CTropa* tropa = Tropa(roma, caso.x);
        tropa->PonerDefFormacion(&tiradores);
        if (caso.andando) {
            tropa->DarControl().PonerEstado(ESTADO_MOVER);
        }
        CComportamientoTropa* suyo = tropa->DarComportamiento();
        suyo->AtacarCasilla(casilla);
        EXPECT_EQ((suyo->DarFlags() & FLAG_COMPORTAMIENTO_AL_ALCANCE) != 0, caso.golpea);
        if (caso.golpea) {
            EXPECT_NE(tropa->DarControl().DarEstado(), ESTADO_MOVER);
        } else {
            EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, casilla->DarPosicion2D().x);
            EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, casilla->DarPosicion2D().z);
        }
        mundo.DestruirTropa(tropa);
    }
}

// The world tells a troop that its soldiers burn: a free troop on grass that catches fire walks
// off it.
TEST_F(AtaqueTropaTest, ATroopOnGrassThatCatchesFireWalksAway) {
    prueba::CPraderaPrueba pradera;
    ASSERT_NO_FATAL_FAILURE(pradera.Init(&mundo, nullptr));
    pradera.zona.PonerAvisoFuego(DarAvisoFuegoTropas());
    CEnteCasilla* casilla = pradera.Casilla();
    ASSERT_NE(casilla, nullptr);
    CTropa* tropa = mundo.CrearTropa(roma, 0.0f, CrearVector3(20.5f, 0.0f, 20.5f), 1, "SOLDADO",
                                     "CUADRO", false);
    ASSERT_NE(tropa, nullptr);
    tropa->PonerDefFormacion(&armada);
    casilla->AnyadirFuego(kFuegoArdiendo);
    pradera.zona.Actualizar();
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).x, 24.5f);
    EXPECT_FLOAT_EQ(UltimoDestino(tropa).z, 20.5f);
}

}  // namespace
