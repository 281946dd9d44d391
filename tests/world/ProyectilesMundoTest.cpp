// Projectiles in the world: what a tick does with each by its state, the resting list, taking a
// projectile out, and the unload of projectiles that rest in both lists.
#include <vector>

#include <gtest/gtest.h>

#include "defs/DefProyectil.h"
#include "map/Obstaculo.h"
#include "tests/world/MundoPrueba.h"

namespace {

// Both bits are needed for a hit to reach the troop: with PROYECTIL_IMPACTADO alone the tick ends
// the projectile instead, as the "ended" row shows.
constexpr uint32_t kImpacto = PROYECTIL_IMPACTADO | PROYECTIL_ATRAPADO;
// The bit says nothing about forest by itself. Only a definition with FLAG_BOSQUE_INACCESIBLE is
// lost in closed forest; an arrow with this same state stays in the flying list.
constexpr uint32_t kEnBosque = PROYECTIL_SOLTADO;

// One troop on open ground, closed forest to its left, and three definitions that differ only in
// what the tick must treat differently: a plain arrow, one lost in closed forest and a net. Tests
// put projectiles into the world with a chosen state, step it, and then look at the flying list,
// the resting list, the index and the troop.
class ProyectilesMundoTest : public MundoPrueba {
protected:
    void SetUp() override {
        MundoPrueba::SetUp();
        // Closed forest in the left half.
        ASSERT_EQ(CargarMapaAscii(&mundo.DarMapa(), &mundo, {"FFFF....", "FFFF...."}), 0);
        civilizacion = NuevaCivilizacion(0, "Roma");
        // Column 6 is open ground, so the forest plays no part in hits on the troop. The net test
        // expects this position and the angle below to be copied to the net.
        tropa = NuevaTropa(civilizacion, CrearVector2D(6.5f, 0.5f));
        tropa->PonerAngulo(1.25f);
        bosque.flags = FLAG_BOSQUE_INACCESIBLE;
        red.accion = TIPO_ACCION_ATRAPAR;
    }
    // Keeps list order from the head, so comparing the result with a vector checks content, order
    // and duplicates at once.
    std::vector<int32_t> Ids(CLista<int32_t>& lista) {
        std::vector<int32_t> ids;
        for (auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
            ids.push_back(nodo->elemento);
        }
        return ids;
    }

    CCivilizacion* civilizacion = nullptr;
    CTropaGrabadora* tropa = nullptr;
    TDefProyectil flecha;
    TDefProyectil bosque;
    TDefProyectil red;
};

// The rows share one world and one troop, so each must leave the flying list empty and the troop's
// hands free for the next.
TEST_F(ProyectilesMundoTest, ATickDealsWithEachProjectileByItsState) {
    struct Caso {
        const char* nombre;
        const TDefProyectil* definicion;
        uint32_t estado;
        float x;
        // When false, the target is 12345, a handle that belongs to no troop here.
        bool aLaTropa;
        bool volando;
        bool destruido;
        bool llevado;
    };
    // x picks the map column: 1.5 falls in column 1, an F, and 5.5 in column 5, open ground. The
    // two forest hits differ in nothing else, so the place alone decides between destroyed and
    // carried.
    const Caso casos[] = {
        {"in flight", &flecha, 0, 1.5f, true, true, false, false},
        {"ended", &flecha, PROYECTIL_IMPACTADO, 6.5f, true, false, true, false},
        {"hit the troop", &flecha, kImpacto, 6.5f, true, false, false, true},
        {"hit over closed forest", &bosque, kImpacto | kEnBosque, 1.5f, true, false, true, false},
        {"hit outside the forest", &bosque, kImpacto | kEnBosque, 5.5f, true, false, false, true},
        {"hit something not a troop", &flecha, kImpacto, 6.5f, false, false, true, false},
        {"down in closed forest", &bosque, kEnBosque, 1.5f, true, false, true, false},
        {"down where it may be found", &flecha, kEnBosque, 1.5f, true, true, false, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Declared inside the loop so that it starts false for each row; the projectile sets it
        // through the pointer when it is destroyed.
        bool destruido = false;
        CProyectilGrabador* proyectil =
            NuevoProyectil(caso.definicion, caso.aLaTropa ? tropa->DarHandle() : 12345,
                           caso.estado, &destruido);
        proyectil->PonerPosicion(CrearVector3(caso.x, 0.0f, 0.5f));
        // Read before the tick, which may destroy the projectile and leave the pointer dangling.
        // Later checks use the id, or compare the pointer without following it.
        int32_t id = proyectil->DarId();

        mundo.Actualizar();
        EXPECT_EQ(mundo.DarProyectilesVolando().Buscar(id) != nullptr, caso.volando);
        EXPECT_EQ(destruido, caso.destruido);
        // A carried projectile leaves the flying list but stays in the index; only destruction
        // takes it out of there.
        EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(id) != nullptr, !caso.destruido);
        EXPECT_EQ(tropa->DarProyectil() == proyectil, caso.llevado);
        EXPECT_FALSE(tropa->DarControl().EstaBloqueado());
        EXPECT_TRUE(mundo.DarProyectilesReposo().DarNumElementos() == 0);
        // A carried projectile comes off through the troop and one in flight through the world. A
        // destroyed one must not be touched again.
        if (caso.llevado) {
            tropa->QuitarProyectil();
        } else if (!caso.destruido) {
            EXPECT_TRUE(mundo.QuitarProyectil(proyectil));
        }
    }
}

TEST_F(ProyectilesMundoTest, ATroopCarriesOneProjectileAndASecondHitIsDestroyed) {
    CProyectilGrabador* primero = NuevoProyectil(&flecha, tropa->DarHandle(), kImpacto);
    bool segundoDestruido = false;
    // Both hits are dealt with in the same tick, in the order they were added, so this one finds
    // the troop already carrying the first.
    NuevoProyectil(&flecha, tropa->DarHandle(), kImpacto, &segundoDestruido);
    mundo.Actualizar();
    EXPECT_EQ(tropa->DarProyectil(), primero);
    EXPECT_TRUE(segundoDestruido);
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 0);
}

TEST_F(ProyectilesMundoTest, ANetStopsAndHoldsTheTroopAndSitsOnIt) {
    // Set moving first, so that ESTADO_QUIETO below can only come from the net.
    tropa->DarControl().PonerEstado(ESTADO_MOVER);
    tropa->PonerFormacion(6.0f, 4.0f);
    CProyectilGrabador* malla = NuevoProyectil(&red, tropa->DarHandle(), kImpacto);
    mundo.Actualizar();
    EXPECT_EQ(tropa->DarProyectil(), malla);
    EXPECT_EQ(tropa->DarControl().DarEstado(), ESTADO_QUIETO);
    EXPECT_TRUE(tropa->DarControl().EstaBloqueado());
    EXPECT_EQ(malla->DarPosicion().x, 6.5f);
    EXPECT_EQ(malla->DarPosicion().z, 0.5f);
    EXPECT_EQ(malla->DarOrientacion(), 1.25f);
    const CObstaculo* obstaculo = malla->DarObstaculo();
    ASSERT_NE(obstaculo, nullptr) << "the net lies on the troop";
    EXPECT_EQ(obstaculo->tipo, OBSTACULO_CAJA);
    EXPECT_EQ(obstaculo->centro.x, 6.5f);
    // The formation is 6 wide and 4 deep. Depth runs along the box's x and width along its z, so
    // the halves are 2 and 3, not the other way round.
    EXPECT_EQ(obstaculo->mitadX, 2.0f) << "half the depth";
    EXPECT_EQ(obstaculo->mitadZ, 3.0f) << "half the width";
    EXPECT_EQ(obstaculo->angulo, 1.25f);
    EXPECT_EQ(mundo.BuscarObstaculo(obstaculo->id), obstaculo);
}

// The troop's own tick (not the recording one) lets go of a net whose hit points or time ran out:
// this one was made with neither. The controller the net held is free again.
TEST_F(ProyectilesMundoTest, ANetThatNoLongerHoldsLetsTheTroopGo) {
    bool destruida = false;
    CProyectilGrabador* malla = NuevoProyectil(&red, tropa->DarHandle(), kImpacto, &destruida);
    mundo.Actualizar();
    ASSERT_EQ(tropa->DarProyectil(), malla);
    ASSERT_TRUE(tropa->DarControl().EstaBloqueado());
    ASSERT_FALSE(malla->SigueSujeta());

    // The qualified call skips virtual dispatch, so the base class's tick runs in place of the
    // recording override. It destroys the net, and malla must not be followed afterwards.
    tropa->CTropa::Actualizar();
    EXPECT_EQ(tropa->DarProyectil(), nullptr);
    EXPECT_FALSE(tropa->EstaAtrapada());
    EXPECT_TRUE(destruida);
    EXPECT_FALSE(tropa->DarControl().EstaBloqueado());
}

// A troop that leaves its net some other way (boarding, entering) is free as well; an arrow it
// carried never held its controller, so its removal leaves another hold in place.
TEST_F(ProyectilesMundoTest, TakingANetOffFreesTheControllerAndTakingAnArrowOffDoesNot) {
    NuevoProyectil(&red, tropa->DarHandle(), kImpacto);
    mundo.Actualizar();
    ASSERT_TRUE(tropa->DarControl().EstaBloqueado());
    tropa->QuitarProyectil();
    EXPECT_FALSE(tropa->DarControl().EstaBloqueado());

    // Works only because the net was taken off first: a troop already carrying something would
    // have this hit destroyed.
    NuevoProyectil(&flecha, tropa->DarHandle(), kImpacto);
    mundo.Actualizar();
    // Stands for a hold that has nothing to do with projectiles.
    tropa->DarControl().Bloquear(true);
    tropa->QuitarProyectil();
    EXPECT_TRUE(tropa->DarControl().EstaBloqueado());
}

TEST_F(ProyectilesMundoTest, ARestingProjectileIsListedOnceAndFreedOnceOnUnload) {
    bool destruido = false;
    CProyectilGrabador* reposo =
        NuevoProyectil(&flecha, -1, PROYECTIL_IMPACTADO | PROYECTIL_CONSERVADO, &destruido);
    // Five ticks, because a tick that filed the projectile again would show as repeated ids in the
    // resting list.
    for (int i = 0; i < 5; i++) {
        mundo.Actualizar();
    }
    EXPECT_EQ(Ids(mundo.DarProyectilesReposo()), std::vector<int32_t>{reposo->DarId()});
    // A resting projectile stays in the flying list too, so the unload meets it twice and must
    // free it once.
    EXPECT_EQ(Ids(mundo.DarProyectilesVolando()), std::vector<int32_t>{reposo->DarId()});

    diario.clear();
    mundo.Descargar();
    EXPECT_TRUE(destruido);
    EXPECT_EQ(Filtrar("proyectil.fin").size(), 1u);
    EXPECT_EQ(mundo.DarProyectilesReposo().DarNumElementos(), 0);
}

TEST_F(ProyectilesMundoTest, AnIdTheIndexDoesNotHoldLeavesTheFlyingList) {
    // Put straight into the list with no projectile behind it. The live one added next shows that
    // the tick drops only the unknown id.
    ASSERT_TRUE(mundo.DarProyectilesVolando().Anyadir(77));
    CProyectilGrabador* volando = NuevoProyectil(&flecha, -1, 0);
    mundo.Actualizar();
    EXPECT_EQ(Ids(mundo.DarProyectilesVolando()), std::vector<int32_t>{volando->DarId()});
}

TEST_F(ProyectilesMundoTest, TakingOutDestroysOnlyWhatTheListHeld) {
    bool destruido = false;
    CProyectilGrabador* reposo =
        NuevoProyectil(&flecha, -1, PROYECTIL_IMPACTADO | PROYECTIL_CONSERVADO, &destruido);
    mundo.Actualizar();
    int32_t id = reposo->DarId();

    // An id that is not resting is refused and nothing is destroyed.
    EXPECT_FALSE(mundo.QuitarProyectilReposo(id + 1));
    EXPECT_FALSE(destruido);
    EXPECT_TRUE(mundo.QuitarProyectilReposo(id));
    EXPECT_TRUE(destruido);
    // Taking it out of the resting list clears its flying entry too; otherwise the destroyed
    // projectile's id would linger there.
    EXPECT_EQ(mundo.DarProyectilesVolando().DarNumElementos(), 0);
    EXPECT_FALSE(mundo.QuitarProyectilReposo(id));

    auto* suelto = new CProyectilGrabador(&diario);
    // Init files the projectile in the index but not in the flying list, so the first removal
    // fails and leaves it alive. Once added, the removal destroys it and the index empties.
    ASSERT_EQ(suelto->Init(&mundo, &flecha, -1), 0);
    EXPECT_FALSE(mundo.QuitarProyectil(suelto)) << "never flying";
    EXPECT_EQ(mundo.DarIndiceProyectiles().Buscar(suelto->DarId()), suelto);
    mundo.AnyadirProyectil(suelto);
    EXPECT_TRUE(mundo.QuitarProyectil(suelto));
    EXPECT_EQ(mundo.DarIndiceProyectiles().DarNumElementos(), 0);
}

TEST_F(ProyectilesMundoTest, AProjectileBetweenAShooterAndItsTargetIsFoundWhileItFlies) {
    CTropa* otra = NuevaTropa(civilizacion, CrearVector2D(2, 1));
    auto* proyectil = new CProyectilGrabador(&diario);
    ASSERT_EQ(proyectil->Init(&mundo, &flecha, tropa->DarHandle()), 0);
    proyectil->PonerIdObjetivo(otra->DarHandle());
    // The index already knows the projectile, yet the search finds it only after it joins the
    // flying list.
    EXPECT_FALSE(mundo.HayProyectilEntre(tropa, otra));
    mundo.AnyadirProyectil(proyectil);
    EXPECT_TRUE(mundo.HayProyectilEntre(tropa, otra));
    // Direction counts: the shooter goes first, the target second.
    EXPECT_FALSE(mundo.HayProyectilEntre(otra, tropa));
}

}  // namespace
