// The familiar brain at its master's heel and without its master, and the troop actions of
// joining, familiar orders and comings and goings: their starts, steps and saved forms.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "combat/CerebroFamiliar.h"
#include "combat/actions/AccionAtacarProtegiendo.h"
#include "combat/actions/AccionCambiarObjetivo.h"
#include "combat/actions/AccionFamiliarAPunto.h"
#include "combat/actions/AccionFamiliarSeguir.h"
#include "combat/actions/AccionSalirAAtacar.h"
#include "combat/actions/AccionSalirContenedor.h"
#include "combat/actions/AccionSalirEstructura.h"
#include "combat/actions/AccionSoltarFamiliar.h"
#include "combat/actions/AccionUnirTropas.h"
#include "combat/actions/FabricaAcciones.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/troops/FormacionTropaPrueba.h"
#include "tests/world/GuardadoMundoPrueba.h"
#include "world/ContextoSerializacion.h"

namespace {

using prueba::TBytesArchivo;

// The actions and brains are updated directly by the tests. Saves go through one temporary file,
// and a single brain is shared, which belongs to the familiar made last.
class FamiliarTest : public FormacionTropaPrueba {
protected:
    // The values are set on the shared soldier type and formation before any troop is made. The
    // limit of 12 soldiers is what the joining tests count against, and FLAG_CORRER goes with the
    // tests that make a familiar run.
    void SetUp() override {
        FormacionTropaPrueba::SetUp();
        soldado->maxUnidadesTropa = 12;
        filas.flags |= FLAG_CORRER | FLAG_MOVIBLE;
        filas.velocidad = 0.1f;
        filas.velocidadCorrer = 0.2f;
    }
    // The result of the removal is ignored, since many tests never write the file.
    void TearDown() override {
        std::remove(ruta.c_str());
        FormacionTropaPrueba::TearDown();
    }
    // A familiar troop of one soldier whose master is the first soldier of the master troop.
    CTropa* Familiar(CTropa* amo, float x, float z) {
        CTropa* familiar = Tropa(1, &filas, x, z);
        familiar->DarUnidad(0)->PonerIdAmo(amo->DarUnidad(0)->DarHandle());
        familiar->PonerFlags(familiar->DarFlags() | 0x200000);
        // The fixture's brain is tied to the new familiar, so a second call takes it away from the
        // first.
        EXPECT_EQ(cerebro.Init(familiar), 0);
        return familiar;
    }
    // The leader's action gathering the others in that mode, started and handed to the leader;
    // the result of its start.
    int Unir(CTropa* guia, const std::vector<CTropa*>& otras, int32_t modo,
             CAccionUnirTropas** accion = nullptr) {
        // The start wants a plain array of handles and its length, so the troops are turned into
        // handles first.
        std::vector<int32_t> ids;
        for (CTropa* otra : otras) {
            ids.push_back(otra->DarHandle());
        }
        auto* nueva = new CAccionUnirTropas;
        const int resultado = nueva->Iniciar(guia, ids.data(), int32_t(ids.size()), modo, nullptr);
        // The action goes to the leader whether or not its start succeeded. The pointer given back
        // is therefore only borrowed, and callers must not delete it.
        guia->DarControl().PonerAccion(nueva);
        if (accion) {
            *accion = nueva;
        }
        return resultado;
    }
    // True writes and false reads, both at the same path, so each write replaces the previous
    // save.
    template <class T>
    int Pasar(T* objeto, bool escribir) {
        return prueba::PasarEnMundo(ruta, escribir, objeto, &mundo);
    }
    // Saves the object, loads it into a fresh one and saves that: both saves the same bytes.
    template <class T>
    void ComprobarIdentidad(T* objeto, T* cargado) {
        ASSERT_EQ(Pasar(objeto, true), 0);
        // The bytes are copied out here because the last save below overwrites the file.
        const TBytesArchivo bytes = prueba::Leer(ruta);
        ASSERT_EQ(Pasar(cargado, false), 0);
        // Comparing the second save also catches a field that is written but not read back,
        // provided its value differs from that of a fresh object.
        ASSERT_EQ(Pasar(cargado, true), 0);
        EXPECT_EQ(prueba::Leer(ruta), bytes);
    }

    // Initialised by Familiar; tests that do not call it must not count on it.
    CCerebroFamiliar cerebro;
    std::string ruta = prueba::RutaTemporal("familiar", "accion.sav");
};

// --- the familiar brain ---

TEST_F(FamiliarTest, AFamiliarBrainSavesItsFieldsAfterTheTroopBrainsBlock) {
    CTropa* amo = Tropa(1, &filas);
    Familiar(amo, 12.0f, 10.0f);
    CCerebroTropa deTropa;
    ASSERT_EQ(deTropa.Init(amo), 0);
    ASSERT_EQ(Pasar(&deTropa, true), 0);
    // The length of the troop brain's block is measured, not written down, so the test still holds
    // when that block grows.
    const size_t bloqueTropa = prueba::Leer(ruta).size();
    ASSERT_EQ(Pasar(&cerebro, true), 0);
    const TBytesArchivo bytes = prueba::Leer(ruta);
    // Five bytes follow: four of 0xFF, which are the -1 of having no prey, and one of 1, the flag
    // for heading to the master.
    ASSERT_EQ(bytes.size(), bloqueTropa + 5);
    EXPECT_EQ(TBytesArchivo(bytes.begin() + static_cast<long>(bloqueTropa), bytes.end()),
              (TBytesArchivo{0xFF, 0xFF, 0xFF, 0xFF, 1}));
    CCerebroFamiliar cargado;
    ASSERT_EQ(Pasar(&cargado, false), 0);
    // The loaded brain was never given to Init, so this state comes from the save.
    EXPECT_TRUE(cargado.EstaInicializado());
    EXPECT_EQ(cargado.DarIdPresa(), -1);
    EXPECT_TRUE(cargado.DarHaciaAmo());
    EXPECT_EQ(cargado.DarTipoCerebro(), kTipoCerebroFamiliar);
}

TEST_F(FamiliarTest, AFamiliarWhoseMasterDiedDiesOnTheNextTick) {
    CTropa* amo = Tropa(1, &filas);
    CTropa* familiar = Familiar(amo, 12.0f, 10.0f);
    // A handle far beyond those given out stands for a master that no longer exists, without
    // having to kill one.
    familiar->DarUnidad(0)->PonerIdAmo(amo->DarHandle() + 5000);
    cerebro.Actualizar();
    EXPECT_EQ(familiar->DarUnidad(0)->DarVida(), 0);
    EXPECT_NE(familiar->DarFlags() & FLAG_TROPA_CON_BAJAS, 0u);
    // The tick counter stays at 0, so the death is settled before the brain's ordinary tick is
    // counted.
    EXPECT_EQ(cerebro.DarTicks(), 0);
}

// The limit is strict: at 3.0 a running familiar slows down, at 3.01 a walking one starts to run.
// With a pause of 5 the same 3.01 changes nothing.
TEST_F(FamiliarTest, AtItsIdleMastersHeelItRunsOnlyBeyondThreeUnits) {
    struct Caso {
        float distancia;
        int32_t pausa;
        bool corriendo;
        bool corre;
    } casos[] = {
        {3.0f, 0, true, false},   {3.01f, 0, false, true}, {2.0f, 0, true, false},
        // Within 0.5 nothing at all is asked of it; while the pause runs it does not follow.
        {0.5f, 0, false, false},  {3.01f, 5, false, false},
    };
    for (const Caso& c : casos) {
        CTropa* amo = Tropa(1, &filas, 5.0f, 10.0f);
        CTropa* familiar = Familiar(amo, 5.0f + c.distancia, 10.0f);
        familiar->PonerCorrer(c.corriendo);
        // Checks that the starting pace really took hold, or the rows expecting it to stop running
        // would pass for nothing.
        ASSERT_EQ(familiar->EstaCorriendo(), c.corriendo);
        const int32_t ordenes = familiar->DarControl().DarNumOrdenes();
        cerebro.PonerEsperaPausa(c.pausa);
        cerebro.Actualizar();
        EXPECT_EQ(familiar->EstaCorriendo(), c.corre) << c.distancia;
        // The change of pace is made without any new order to the troop.
        EXPECT_EQ(familiar->DarControl().DarNumOrdenes(), ordenes) << c.distancia;
        // The pause falls by one each tick, 5 to 4, and stays at 0 instead of going below.
        EXPECT_EQ(cerebro.DarEsperaPausa(), c.pausa > 0 ? c.pausa - 1 : 0);
    }
}

// --- joining ---

TEST_F(FamiliarTest, JoiningFillsTroopsToTheirSizeInListOrder) {
    // There are 24 soldiers and room for 12 in each troop, so two troops fill up and the last of
    // the list is left empty: 10, 10 and 4 become 12, 12 and 0.
    CTropa* guia = Tropa(10, &filas);
    CTropa* segunda = Tropa(10, &filas, 11.0f, 10.0f);
    CTropa* tercera = Tropa(4, &filas, 10.0f, 11.0f);
    CAccionUnirTropas* accion = nullptr;
    ASSERT_EQ(Unir(guia, {segunda, tercera}, kModoUnirTropas, &accion), 0);
    // The start marks the other troops as joining at once, before any update. Asking with -1
    // accepts whichever leader it is.
    EXPECT_TRUE(segunda->EstaEnUnion(guia->DarHandle()));
    EXPECT_TRUE(tercera->EstaEnUnion(-1));
    EXPECT_TRUE(segunda->EstaUniendoTropas(guia->DarHandle()));
    EXPECT_FALSE(segunda->EstaUniendoTropas(tercera->DarHandle())) << "not its leader";
    // The leader is not in its own list, so three troops give two ids.
    EXPECT_EQ(accion->DarIdsTropas().DarNumElementos(), 2);
    EXPECT_TRUE(accion->Actualizar());
    EXPECT_EQ(guia->DarNumUnidadesFormacion(), 12);
    EXPECT_EQ(segunda->DarNumUnidadesFormacion(), 12);
    EXPECT_EQ(tercera->DarNumUnidadesFormacion(), 0);
}

// The 11 soldiers would fit in one troop of 12, so this shows the difference from joining: both
// troops are kept and evened out, and the odd soldier goes to the leader.
TEST_F(FamiliarTest, DistributingSevenAndFourGivesSixAndFive) {
    CTropa* guia = Tropa(7, &filas);
    CTropa* otra = Tropa(4, &filas, 11.0f, 10.0f);
    CAccionUnirTropas* accion = nullptr;
    ASSERT_EQ(Unir(guia, {otra}, kModoDistribuirTropas, &accion), 0);
    EXPECT_TRUE(accion->Actualizar());
    EXPECT_EQ(guia->DarNumUnidadesFormacion(), 6);
    EXPECT_EQ(otra->DarNumUnidadesFormacion(), 5);
    EXPECT_EQ(guia->DarFormacion(), otra->DarFormacion());
}

TEST_F(FamiliarTest, AFollowerWhoseLeaderStoppedLeadingFinishes) {
    CTropa* guia = Tropa(10, &filas);
    // Placed well away, so the gathering is still under way when the leader drops out.
    CTropa* otra = Tropa(4, &filas, 18.0f, 18.0f);
    ASSERT_EQ(Unir(guia, {otra}, kModoUnirTropas), 0);
    // The test never gave this troop an action: the start of the leader's action put it there.
    CAccion* seguidora = otra->DarControl().DarAccion();
    ASSERT_NE(seguidora, nullptr);
    // Only the leader's action is removed. The follower has to notice that by itself at its next
    // update.
    guia->DarControl().BorrarAccion();
    otra->DarControl().PonerEstado(ESTADO_QUIETO);
    EXPECT_TRUE(seguidora->Actualizar());
}

TEST_F(FamiliarTest, ASaveWhileGatheringKeepsTheIdsOfBothSides) {
    CTropa* guia = Tropa(10, &filas);
    CTropa* otra = Tropa(4, &filas, 18.0f, 18.0f);
    CAccionUnirTropas* accion = nullptr;
    ASSERT_EQ(Unir(guia, {otra}, kModoUnirTropas, &accion), 0);
    CAccionUnirTropas cargada;
    ComprobarIdentidad(accion, &cargada);
    // Leader and follower save different halves of the link: the leader the list of the others,
    // the follower the id of its leader.
    ASSERT_EQ(cargada.DarIdsTropas().DarNumElementos(), 1);
    EXPECT_EQ(cargada.DarIdsTropas()[0], otra->DarHandle());
    // The cast relies on the leader's start having given the follower an action of this same
    // class.
    auto* seguidora = static_cast<CAccionUnirTropas*>(otra->DarControl().DarAccion());
    CAccionUnirTropas seguidoraCargada;
    ComprobarIdentidad(seguidora, &seguidoraCargada);
    EXPECT_EQ(seguidoraCargada.DarIdTropaGuia(), guia->DarHandle());
}

// --- saved forms ---

TEST_F(FamiliarTest, ASavedCountBeyondTheBytesLeftIsRefused) {
    // The actions are saved without being started, so their lists are empty and the stored count
    // is zero.
    for (int32_t tipo : {ACCION_UNIR_TROPAS, ACCION_FAMILIAR_A_PUNTO}) {
        std::unique_ptr<CAccion> guardada(CrearAccion(tipo));
        ASSERT_NE(guardada, nullptr);
        ASSERT_EQ(Pasar(guardada.get(), true), 0);
        TBytesArchivo bytes = prueba::Leer(ruta);
        // The count sits 4 bytes from the end for joining (before the leader id), last for the
        // seen troops.
        const size_t posicion = bytes.size() - (tipo == ACCION_UNIR_TROPAS ? 8 : 4);
        // This is the highest byte of a little-endian count, so zero becomes 0x40000000, over a
        // thousand million entries. The loader has to compare that with the bytes left.
        bytes[posicion + 3] = 0x40;
        prueba::Escribir(ruta, bytes);
        std::unique_ptr<CAccion> cargada(CrearAccion(tipo));
        EXPECT_EQ(Pasar(cargada.get(), false), 1) << tipo;
    }
}

TEST_F(FamiliarTest, EachNewKindSavesLoadsAndSavesTheSameBytes) {
    CTropa* tropa = Tropa(2, &filas);
    CTropa* otra = Tropa(2, &filas, 15.0f, 15.0f);
    CAccionFamiliarAPunto aPunto;
    ASSERT_EQ(aPunto.Iniciar(tropa, CrearVector2D(25.0f, 3.0f), 6.0f), 0);
    CAccionSalirAAtacar salida;
    ASSERT_EQ(salida.Iniciar(tropa, otra, otra), 0);
    CAccionCambiarObjetivo cambio;
    ASSERT_EQ(cambio.Iniciar(tropa, otra), 0);
    CAccionFamiliarSeguir seguir;
    ASSERT_EQ(seguir.Iniciar(tropa, otra), 0);
    // These four are started with real troops and points, so the comparison runs over fields with
    // values other than the defaults.
    CAccion* acciones[] = {&aPunto, &salida, &cambio, &seguir};
    for (CAccion* accion : acciones) {
        // The empty object comes from the factory by number, as in loading, so the test also
        // covers that each number is known to it.
        std::unique_ptr<CAccion> cargada(CrearAccion(accion->DarTipo()));
        ASSERT_NE(cargada, nullptr) << accion->DarTipo();
        ComprobarIdentidad(accion, cargada.get());
        EXPECT_EQ(cargada->DarTipoGuardado(), accion->DarTipo());
    }
    // These kinds are compared unstarted: the saved form has to hold even when no troop has been
    // set.
    for (int32_t tipo : {ACCION_SALIR_ESTRUCTURA, ACCION_UNIR_TROPAS, ACCION_SOLTAR_FAMILIAR,
                         ACCION_SALIR_CONTENEDOR, ACCION_ATACAR_PROTEGIENDO}) {
        std::unique_ptr<CAccion> vacia(CrearAccion(tipo));
        std::unique_ptr<CAccion> cargada(CrearAccion(tipo));
        ASSERT_NE(vacia, nullptr) << tipo;
        ComprobarIdentidad(vacia.get(), cargada.get());
    }
}

// --- familiar orders and comings and goings ---

TEST_F(FamiliarTest, AFollowingFamiliarIsOrderedOnlyFromFourUnitsAway) {
    // The limit is inclusive: at 3.9 no order is given, at exactly 4.0 there are two.
    struct Caso {
        float distancia;
        int32_t ordenes;
    } casos[] = {{3.9f, 0}, {4.0f, 2}};
    for (const Caso& c : casos) {
        CTropa* seguida = Tropa(1, &filas, 5.0f, 10.0f);
        CTropa* familiar = Tropa(1, &filas, 5.0f + c.distancia, 10.0f);
        CAccionFamiliarSeguir accion;
        ASSERT_EQ(accion.Iniciar(familiar, seguida), 0);
        // Taken before both updates, so the difference holds the orders of the two together.
        const int32_t antes = familiar->DarControl().DarNumOrdenes();
        EXPECT_FALSE(accion.Actualizar());
        // The familiar is put back at the exact distance, so that the second update measures it
        // and not wherever the first left it.
        familiar->Colocar(CrearVector2D(5.0f + c.distancia, 10.0f), true);
        EXPECT_FALSE(accion.Actualizar());
        EXPECT_EQ(familiar->DarControl().DarNumOrdenes() - antes, c.ordenes) << c.distancia;
        // Following has no later step and does not finish by itself; the updates keep returning
        // false.
        EXPECT_EQ(accion.DarPaso(), 0);
    }
}

// Neither start objects to the troop being outside a carrier. It is the first update that notices,
// and it ends the action without moving on a step or giving an order.
TEST_F(FamiliarTest, ActionsOfACarriedTroopEndAtOnceOutsideACarrier) {
    CTropa* tropa = Tropa(2, &filas);
    CTropa* otra = Tropa(2, &filas, 15.0f, 15.0f);
    CAccionCambiarObjetivo cambio;
    ASSERT_EQ(cambio.Iniciar(tropa, otra), 0);
    EXPECT_FALSE(cambio.EsInterrumpible());
    EXPECT_TRUE(cambio.Actualizar());
    EXPECT_EQ(cambio.DarPaso(), 0);
    CAccionSalirContenedor salida;
    ASSERT_EQ(salida.Iniciar(tropa, CrearVector2D(3.0f, 3.0f)), 0);
    const int32_t antes = tropa->DarControl().DarNumOrdenes();
    EXPECT_TRUE(salida.Actualizar());
    EXPECT_EQ(tropa->DarControl().DarNumOrdenes(), antes);
}

TEST_F(FamiliarTest, ASallyWhoseHomeLostItsMachineEndsWithoutOrders) {
    CTropa* tropa = Tropa(2, &filas);
    // This home is never given a machine id, which is all that sets it apart from one whose sally
    // goes on.
    CTropa* casa = Tropa(2, &filas, 12.0f, 10.0f);
    CAccionSalirAAtacar salida;
    ASSERT_EQ(salida.Iniciar(tropa, casa, casa), 0);
    // A sally that has a target does not carry the flag for giving way to an attack.
    EXPECT_EQ(salida.DarFlags() & FLAG_ACCION_CEDE_AL_ATAQUE, 0);
    EXPECT_TRUE(salida.Actualizar());
    // The queue stays empty, so the troop is not sent to board a home that has no machine.
    EXPECT_EQ(tropa->DarControl().DarNumOrdenesEnCola(), 0);
}

// The type has no protection radius here, and the start still succeeds. A radius of zero means
// that the troop keeps supporting without an end, not that it must stand exactly on the point.
TEST_F(FamiliarTest, ASupportTroopWithRadiusZeroNeverFinishes) {
    CTropa* tropa = Tropa(2, &filas);
    CAccionAtacarProtegiendo accion;
    ASSERT_EQ(accion.Iniciar(tropa, CrearVector2D(10.0f, 10.0f)), 0);
    EXPECT_EQ(accion.DarRadio(), 0.0f);
    EXPECT_FALSE(accion.HaTerminado());
    EXPECT_FALSE(accion.Actualizar());
}

}  // namespace
