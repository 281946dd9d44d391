// The projectile: its four initialisations and their failures, release, following a target,
// strikes with their dust and sound, visibility, the net and its obstacle, and its save.
#include <gtest/gtest.h>

#include <cmath>

#include "map/Obstaculo.h"
#include "structures/Puente.h"
#include "tests/movement/ProyectilPrueba.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/MapaVisibilidad.h"

namespace {

// An entity of a meadow cell, as the meadow areas make them.
class CCasillaPrueba : public CEnte {
public:
    int Init(CMundo* mundo) {
        const int resultado = CEnte::Init(mundo);
        // Set after the base Init so that this type is the one that stands. Together with the
        // class code below, the entity reads as a meadow cell by either.
        PonerTipo(TIPO_CASILLA_PRADERA);
        return resultado;
    }
    int DarCodigoClase() const override { return kCodigoClaseCasillaPradera; }
};

class ProyectilTest : public ProyectilPrueba {
protected:
    const prueba::CGestorEfectosProyectil& Efectos() const { return escenario.gestor; }
    // Looks in both the element list and the id lookup, because a half-undone filing could leave
    // the projectile in just one of them; false means it is in neither.
    bool EnElMundo(const CProyectil* proyectil, int32_t id) {
        CTablaIds<CProyectil>& tabla = mundo.DarIndiceProyectiles();
        bool listado = false;
        for (CIteradorLista<CProyectil*> it(&tabla.DarElementos()); !it.Terminado();
             it.Siguiente()) {
            listado = listado || it.DarElemento() == proyectil;
        }
        return listado || tabla.Buscar(id) == proyectil;
    }
};

TEST_F(ProyectilTest, AShotIsFiledUnderTheNextIdWithItsShooterAndLaunchPoint) {
    soldado->posicionProyectil[0] = 1.0f;
    soldado->posicionProyectil[1] = 2.0f;
    // Held by a plain pointer and not by the fixture's vector, because DestruirProyectil frees it
    // at the end and the vector would free it again.
    auto* proyectil = new CProyectil;
    ASSERT_EQ(proyectil->Init(arquero, &arco, CrearVector3(5, 0, 10), 0.5f * 3.14159265f, &mundo,
                              0x1),
              0);
    EXPECT_EQ(proyectil->DarId(), 0);
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(0), proyectil);
    EXPECT_EQ(proyectil->DarIdUnidad(), arquero->DarHandle());
    EXPECT_EQ(proyectil->DarIdTropa(), tirador->DarHandle());
    EXPECT_EQ(proyectil->DarIdObjetivo(), -1);
    EXPECT_EQ(proyectil->DarDefinicion(), flecha);
    EXPECT_STREQ(proyectil->DarFormacion(), "CUADRO");
    // The soldier's offset is 1 along x and 2 up. A quarter turn carries the 1 over to z, so a
    // start of (5, 0, 10) launches from (5, 2, 11); the tolerance takes up the rounding of the
    // angle.
    EXPECT_NEAR(proyectil->DarPuntoLanzamiento().x, 5.0f, 1e-5f) << "the offset turned";
    EXPECT_NEAR(proyectil->DarPuntoLanzamiento().z, 11.0f, 1e-5f);
    EXPECT_EQ(proyectil->DarPuntoLanzamiento().y, 2.0f);
    EXPECT_EQ(proyectil->DarPosicion().x, 5.0f) << "held at the start";
    EXPECT_EQ(proyectil->DarVida(), 0);
    EXPECT_EQ(proyectil->DarTiempoVida(), 0);
    DestruirProyectil(proyectil);
    EXPECT_EQ(mundo.DarIndiceProyectiles().DarNumElementos(), 0);
}

TEST_F(ProyectilTest, AnUnknownProjectileNameLeavesNothingFiledOrHeld) {
    std::strcpy(arco.municion, "ninguno");
    auto* proyectil = new CProyectil;
    EXPECT_EQ(proyectil->Init(arquero, &arco, CrearVector3(5, 0, 10), 0.0f, &mundo, 0x1), 1);
    EXPECT_FALSE(EnElMundo(proyectil, 0));
    EXPECT_EQ(proyectil->DarVuelo(), nullptr);
    EXPECT_FALSE(proyectil->EstaInicializado());
    // Eliminar must also cope with a projectile whose Init failed before it got a flight.
    proyectil->Eliminar();
    delete proyectil;
    // Id 0 is spent before the name is looked up and is not given back on failure, so the next
    // shot gets 1.
    EXPECT_EQ(mundo.DarIndiceProyectiles().DarSiguienteId(), 1) << "the id was used";
}

TEST_F(ProyectilTest, TheTargetSetsTheScatterOfTheArc) {
    TDefEstructura torre;
    torre.factorDispersion = 3.0f;
    CEstructura estructura;
    ASSERT_EQ(estructura.Init(&mundo), 0);
    estructura.PonerDefinicion(&torre);
    estructura.PonerPosicion3D(CrearVector3(20, 0, 10));
    CCasillaPrueba casilla;
    ASSERT_EQ(casilla.Init(&mundo), 0);
    CUnidad* enemigo = Soldado(Tropa(galia, 20.0f));
    struct TCaso {
        const char* caso;
        int32_t id;
        float dispersion;
    };
    // A structure passes on the factor of its own definition, a meadow cell gives 1.5 and a
    // soldier gives no scatter.
    const TCaso casos[] = {
        {"a structure", estructura.DarHandle(), 3.0f},
        {"a meadow cell", casilla.DarHandle(), 1.5f},
        {"a soldier", enemigo->DarHandle(), 0.0f},
    };
    for (const TCaso& caso : casos) {
        proyectiles.push_back(std::make_unique<CProyectil>());
        CProyectil* proyectil = proyectiles.back().get();
        ASSERT_EQ(proyectil->InitContraEnte(arquero, &arco, CrearVector3(5, 0, 10), 0.0f,
                                            caso.id, &mundo, 0x1),
                  0);
        EXPECT_EQ(proyectil->DarVuelo()->DarDispersion(), caso.dispersion) << caso.caso;
        EXPECT_EQ(proyectil->DarIdObjetivo(), caso.id) << caso.caso;
    }
    // The first projectile is the structure's case, and the structure stands at x = 20.
    EXPECT_EQ(proyectiles[0]->DarPosicionObjetivo().x, 20.0f) << "aimed at the target";
}

TEST_F(ProyectilTest, AnAimedArrowFollowsAWalkingSoldierFromItsOwnStart) {
    CUnidad* enemigo = Soldado(Tropa(galia, 20.0f));
    proyectiles.push_back(std::make_unique<CProyectil>());
    CProyectil* proyectil = proyectiles.back().get();
    ASSERT_EQ(proyectil->InitContraEnte(arquero, &arco, CrearVector3(5, 0, 10), 0.0f,
                                        enemigo->DarHandle(), &mundo, 0x201),
              0);
    proyectil->Soltar();
    proyectil->Actualizar();
    // Noted after one tick of flight and before the target moves, so the second tick has something
    // to change or keep.
    const float progreso = proyectil->DarVuelo()->DarProgreso();
    const TVector3 inicio = proyectil->DarVuelo()->DarInicio();
    TVector3 nueva = enemigo->DarPosicion3D();
    nueva.z += 2.0f;
    enemigo->PonerPosicion3D(nueva);
    proyectil->Actualizar();
    EXPECT_EQ(proyectil->DarVuelo()->DarFin().z, nueva.z);
    EXPECT_EQ(proyectil->DarPosicionObjetivo().z, nueva.z);
    // A path rebuilt from the arrow's current place would have shifted this start and sent the
    // progress back to 0.
    EXPECT_EQ(proyectil->DarVuelo()->DarInicio().x, inicio.x) << "from the flight's start";
    EXPECT_GT(proyectil->DarVuelo()->DarProgreso(), progreso) << "progress kept";
}

TEST_F(ProyectilTest, ReleasingCountsAShotAtTheShootersTargetTroop) {
    CTropa* enemiga = Tropa(galia, 20.0f);
    // The troop needs this attack order for the shot to count: the arrow's target is a soldier of
    // the very troop being attacked.
    tirador->DarComportamiento()->Atacar(enemiga->DarHandle(), false);
    proyectiles.push_back(std::make_unique<CProyectil>());
    CProyectil* proyectil = proyectiles.back().get();
    ASSERT_EQ(proyectil->InitContraEnte(arquero, &arco, CrearVector3(5, 0, 10), 0.0f,
                                        Soldado(enemiga)->DarHandle(), &mundo, 0x201),
              0);
    proyectil->Soltar();
    // The second release finds the projectile already released and must not add another shot.
    proyectil->Soltar();
    EXPECT_EQ(tirador->DarComportamiento()->DarDisparos(), 1) << "released once";
    EXPECT_NE(proyectil->DarFlags() & PROYECTIL_SOLTADO, 0u);
    // A ground hit before the target is reached counts as a blocked shot and clears the target to
    // -1.
    proyectil->ImpactarSuelo();
    EXPECT_EQ(tirador->DarComportamiento()->DarDisparosBloqueados(), 1);
    EXPECT_EQ(proyectil->DarIdObjetivo(), -1) << "a wall took it";
}

TEST_F(ProyectilTest, DustRisesOnTheFirstHitOnlyAndAtTheBridgeItHit) {
    std::strcpy(flecha->particulas, "HUMO_IMPACTO");
    TDefEstructura definicionPuente;
    // This width of 3 comes back as the first value of the bridge case's first block, where the
    // cases without a bridge have 0.
    definicionPuente.anchoRodeoX = 3.0f;
    CPuente puente;
    ASSERT_EQ(puente.Init(&mundo), 0);
    puente.PonerDefinicion(&definicionPuente);
    // Placed away from the launch point (5, 0, 10), so the recorded place tells which of the two
    // the dust used.
    puente.PonerPosicion3D(CrearVector3(12, 1, 12));
    struct TCaso {
        const char* caso;
        float factor;
        int32_t objetivo;
        std::vector<std::vector<float>> bloques;
        TVector3 lugar;
    };
    // Two values follow the factor, the fifth of the first block and the first of the second. A
    // factor of 1 gives 40 and 14; 0.2 gives 8 and 2, as 2.8 is cut to a whole number; 0.01 would
    // give 0 for both, but they stay at 1.
    const TCaso casos[] = {
        {"a small factor",
         0.2f,
         -1,
         {{0, 0.5f, 0.25f, 0.6f, 8, 0.035f, 0}, {2, 0.1f, 1, 1, 0.1f, 1.4f, 1}},
         {5, 0, 10}},
        {"a tiny factor",
         0.01f,
         -1,
         {{0, 0.5f, 0.25f, 0.6f, 1, 0.035f, 0}, {1, 0.1f, 1, 1, 0.1f, 1.4f, 1}},
         {5, 0, 10}},
        {"at a bridge",
         1.0f,
         puente.DarHandle(),
         {{3, 1, 0.25f, 0.6f, 40, 0.035f, 0}, {14, 0.1f, 1, 1, 0.1f, 1.4f, 1}},
         {12, 1, 12}},
    };
    for (const TCaso& caso : casos) {
        // The definition is shared by the three cases, so the factor is written before each
        // launch.
        flecha->cantidadParticulas = caso.factor;
        proyectiles.push_back(std::make_unique<CProyectil>());
        CProyectil* proyectil = proyectiles.back().get();
        ASSERT_EQ(proyectil->InitContraEnte(arquero, &arco, CrearVector3(5, 0, 10), 0.0f,
                                            caso.objetivo, &mundo, 0x1),
                  0);
        // Comparing with the id from before the hit shows that exactly one effect was launched,
        // whatever the earlier cases left behind.
        const int32_t antes = escenario.gestor.ultimoId;
        proyectil->Impactar(true);
        ASSERT_EQ(escenario.gestor.ultimoId, antes + 1) << caso.caso;
        const int32_t id = escenario.gestor.ultimoId;
        EXPECT_EQ(escenario.gestor.lanzados.back(), 8) << caso.caso;
        // Stops here if a block is absent, since the loop below indexes both.
        ASSERT_EQ(escenario.gestor.bloques[id].size(), 2u) << caso.caso;
        for (int b = 0; b < 2; b++) {
            for (size_t v = 0; v < caso.bloques[b].size(); v++) {
                EXPECT_FLOAT_EQ(escenario.gestor.bloques[id][b][v], caso.bloques[b][v])
                    << caso.caso << " block " << b << " value " << v;
            }
        }
        EXPECT_EQ(escenario.gestor.lugares[id].x, caso.lugar.x) << caso.caso;
        EXPECT_EQ(escenario.gestor.liberados.back(), id) << caso.caso << ": released after use";
        // The struck bit is already set, so this hit is no longer the first and launches nothing.
        proyectil->Impactar(true);
        EXPECT_EQ(escenario.gestor.ultimoId, id) << caso.caso << ": a second hit adds nothing";
    }
}

TEST_F(ProyectilTest, TheStruckBitFollowsEachHitAndAHiddenProjectileRaisesNoDust) {
    std::strcpy(flecha->particulas, "HUMO_IMPACTO");
    // 0x4000 keeps the projectile hidden for its whole life. Its hits still change the struck bit,
    // but they leave no effect in the scene.
    CProyectil* proyectil = Nuevo(0x4001, CrearVector3(5, 0, 10));
    EXPECT_FALSE(proyectil->EstaVisible()) << "0x4000 is never shown";
    proyectil->Impactar(true);
    EXPECT_NE(proyectil->DarFlags() & PROYECTIL_IMPACTADO, 0u);
    proyectil->ImpactarSuelo();
    EXPECT_TRUE(escenario.gestor.lanzados.empty()) << "no dust, no ground hit";
    // The bit follows the argument, so a false hit clears what the earlier ones set.
    proyectil->Impactar(false);
    EXPECT_EQ(proyectil->DarFlags() & PROYECTIL_IMPACTADO, 0u);

    CProyectil* visible = Nuevo(0x1, CrearVector3(5, 0, 10));
    visible->ImpactarSuelo();
    // A ground hit on a visible projectile launches two effects in this order: the dust of a first
    // hit, type 8, and then the ground's own, type 6.
    EXPECT_EQ(escenario.gestor.lanzados, (std::vector<int32_t>{8, 6}));
    // Effect 2 is the ground's, because the hidden projectile used up no ids. The whole vector is
    // compared, so the number of values counts as well.
    EXPECT_EQ(escenario.gestor.bloques[2][0],
              (std::vector<float>{8, 0.13f, 1, 1, 0.1f, 1.4f, 0.4f}));
}

TEST_F(ProyectilTest, AFirstHitAsksForItsSoundWhichOnlyAShownProjectileMakes) {
    CSonidosPrueba sonidos;
    // The service is a local object, so it has to be unset before the test returns, as the last
    // line does.
    PonerServicioSonidosJuego(&sonidos);
    mundo.DarEmisor().Init(&mundo);
    // With this particle name a first hit makes its sound but launches no effect, which separates
    // the two outcomes.
    std::strcpy(flecha->particulas, "CHISPAS");
    CProyectil* visible = Nuevo(0x1, CrearVector3(7, 0, 9));
    visible->Impactar(true);
    // Only the first hit asks for a sound, so the count stays at 1.
    visible->Impactar(true);
    EXPECT_EQ(sonidos.ultimo, 1u) << "one sound, without dust";
    EXPECT_TRUE(escenario.gestor.lanzados.empty());

    // The hidden one's request reaches the world's emitter, which sounds only what is shown.
    std::strcpy(flecha->particulas, "HUMO_IMPACTO");
    // The particle name now allows dust, so the silence and the empty effect list both come from
    // the projectile being hidden.
    Nuevo(0x4001, CrearVector3(7, 0, 9))->Impactar(true);
    EXPECT_EQ(sonidos.ultimo, 1u);
    EXPECT_TRUE(escenario.gestor.lanzados.empty());
    // The emitter is closed while the sound service is still in place.
    mundo.DarEmisor().End();
    PonerServicioSonidosJuego(nullptr);
}

TEST_F(ProyectilTest, VisibilityFollowsTheLocalMapAtTheFirstTickAndEveryTenth) {
    roma->PonerLocal(true);
    // The maps are made before the projectile, whose first visibility is read from the local
    // army's map at Init.
    mundo.CrearMapasVisibilidad(true, 3);
    CMapaVisibilidad* mapa = roma->DarMapaVisibilidad();
    ASSERT_NE(mapa, nullptr);
    std::strcpy(arco.municion, "flecha");
    proyectiles.push_back(std::make_unique<CProyectil>());
    CProyectil* proyectil = proyectiles.back().get();
    CUnidad* enemigo = Soldado(Tropa(galia, 20.0f));
    // The shooter belongs to the other army, so what the local map says about the cell decides.
    ASSERT_EQ(proyectil->Init(enemigo, &arco, CrearVector3(20, 0, 10), 0.0f, &mundo, 0x1), 0);
    EXPECT_FALSE(proyectil->EstaVisible()) << "an unseen cell, an enemy's shot";
    // The cell matches the projectile's place, x = 20 and z = 10, and the projectile is still held
    // there.
    mapa->PonerCelda(20, 10, 1);
    proyectil->Actualizar();
    EXPECT_TRUE(proyectil->EstaVisible()) << "refreshed while its ticks are 0";
    mapa->PonerCelda(20, 10, 0);
    // The first Actualizar ran with the count at 0 and looked at the map. The next nine, for
    // counts 1 to 9, keep that answer although the cell is dark again; the one after the loop, at
    // 10, looks once more.
    for (int tick = 1; tick < 10; tick++) {
        proyectil->Actualizar();
        EXPECT_TRUE(proyectil->EstaVisible()) << "tick " << tick;
    }
    proyectil->Actualizar();
    EXPECT_FALSE(proyectil->EstaVisible()) << "the tenth tick looks again";
    // x = -3 lies outside the 30 x 30 map, where there is no cell to ask, and the projectile
    // counts as visible.
    proyectil->PonerPosicion(CrearVector3(-3, 0, 10));
    proyectil->ActualizarVisibilidad();
    EXPECT_TRUE(proyectil->EstaVisible()) << "off the map";
}

TEST_F(ProyectilTest, ANetThrownAtATroopKeepsItsLifeAndDrawsTheNet) {
    std::strcpy(arco.municion, "red");
    // Life and lifetime differ from each other and from 0, so a swapped or skipped copy would
    // show.
    red->vidaInicial = 30;
    red->tiempoVida = 45;
    // These belong to the thrower's troop; the net entity must take its width, depth and heading
    // from there and not from the enemy.
    tirador->PonerFormacion(3.0f, 2.0f);
    tirador->PonerAngulo(0.75f);
    CTropa* enemiga = Tropa(galia, 20.0f);
    proyectiles.push_back(std::make_unique<CProyectil>());
    CProyectil* malla = proyectiles.back().get();
    ASSERT_EQ(malla->LanzarContraTropa(tirador->DarHandle(), &arco, enemiga->DarHandle(),
                                       CrearVector3(5, 0, 10), 0.0f, &mundo, 0x201),
              0);
    // A troop throws the net, not a single soldier, so the unit id stays 0 while the troop id
    // names the thrower.
    EXPECT_EQ(malla->DarIdUnidad(), 0);
    EXPECT_EQ(malla->DarIdTropa(), tirador->DarHandle());
    EXPECT_EQ(malla->DarIdObjetivo(), enemiga->DarHandle());
    EXPECT_EQ(malla->DarVida(), 30);
    EXPECT_EQ(malla->DarTiempoVida(), 45);
    ASSERT_EQ(escenario.redes.size(), 1u);
    // The reference holds through Eliminar, because the scene keeps the entity after its release.
    const prueba::CRedRegistro& entidad = *escenario.redes[0];
    EXPECT_TRUE(entidad.registrada);
    EXPECT_EQ(entidad.orientacion, 0.75f);
    EXPECT_EQ(entidad.ancho, 3.0f);
    EXPECT_EQ(entidad.fondo, 2.0f);
    // One tick takes the lifetime from 45 to 44 and passes the positions of the target troop's
    // four soldiers to the entity.
    malla->Actualizar();
    EXPECT_EQ(malla->DarTiempoVida(), 44);
    EXPECT_EQ(entidad.posicionesSoldados.size(), 4u) << "joined to the caught soldiers";
    EXPECT_TRUE(malla->Atrapa());
    // Life 0 frees the catch even though 44 ticks of lifetime are left.
    malla->PonerVida(0);
    EXPECT_FALSE(malla->SigueSujeta()) << "cut free";
    EXPECT_FALSE(malla->Atrapa());
    EXPECT_FALSE(Nuevo(0x1, CrearVector3(5, 0, 10))->SigueSujeta()) << "an arrow is never kept";
    malla->Eliminar();
    EXPECT_EQ(escenario.liberadas, 1);
}

TEST_F(ProyectilTest, TheNetsObstacleIsABoxOverItsCatchAndLeavesWithIt) {
    CProyectil* proyectil = Nuevo(0x1, CrearVector3(8, 0, 6));
    // Success is a positive result here, unlike Init, where it is 0.
    ASSERT_GT(proyectil->CrearObstaculo(4.0f, 2.0f, 0.5f), 0);
    const CObstaculo* obstaculo = proyectil->DarObstaculo();
    ASSERT_NE(obstaculo, nullptr);
    // The obstacle stores half sizes: 4 x 2 gives 2 and 1, and the radius reaches the corner, the
    // root of 2² + 1², about 2.24. The angle of 0.5 changes none of them.
    EXPECT_EQ(obstaculo->mitadX, 2.0f);
    EXPECT_EQ(obstaculo->mitadZ, 1.0f);
    EXPECT_FLOAT_EQ(obstaculo->radio, std::sqrt(5.0f));
    EXPECT_EQ(obstaculo->duenyo, -1);
    // The id is copied because the next call replaces this obstacle and the pointer must not be
    // used after that.
    const int32_t id = obstaculo->id;
    ASSERT_GT(proyectil->CrearObstaculo(4.0f, 2.0f, 0.5f), 0);
    EXPECT_EQ(mundo.BuscarObstaculo(id), nullptr) << "the earlier one went first";
    proyectil->Eliminar();
    // Zero shows that the second obstacle left with the projectile and that the first had not
    // stayed on beside it.
    EXPECT_EQ(mundo.DarTablaObstaculos().DarNumElementos(), 0);
}

}  // namespace
