// The entity table and the entity base: ids, slots, lookups, names, visits and the saved block.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/Ente.h"
#include "world/Mundo.h"
#include "world/TablaEntes.h"

namespace {

// The smallest entity that can be created. It opens the type setter to the tests, since the type
// code decides whether a saved block is accepted for this class code.
class EnteSimple : public CEnte {
public:
    int DarCodigoClase() const override { return 12; }
    void PonerTipoEnte(int32_t nuevo) { PonerTipo(nuevo); }
};

// Counts destructions through a pointer to the test's own counter, which therefore has to outlive
// the emitter.
class EmisorQueCuenta : public CEmisorSonidos {
public:
    explicit EmisorQueCuenta(int* destruidos) : destruidos(destruidos) {}
    ~EmisorQueCuenta() override { ++*destruidos; }

private:
    int* destruidos;
};

class TablaEntesTest : public ::testing::Test {
protected:
    // The world is restarted before any entity registers, and the assertion stops the test if that
    // fails. Each test gets a fresh fixture, which is why ids can be expected to begin at 1.
    void SetUp() override { ASSERT_EQ(mundo.Reiniciar(), 0); }

    CMundo mundo;
    // Must stay below mundo: members are initialised in order of declaration, and this reference
    // is taken from the world.
    CTablaEntes& tabla = mundo.DarTablaEntes();
};

// An id leads to a slot, and the lookup then compares the whole id. That is why 2 +
// kNumSlotsEntes, which shares the slot of id 2, finds nothing instead of b.
TEST_F(TablaEntesTest, IdsStartAtOneAndLookUpTheirEntity) {
    EnteSimple a;
    EnteSimple b;
    ASSERT_EQ(a.Init(&mundo), 0);
    ASSERT_EQ(b.Init(&mundo), 0);
    EXPECT_EQ(a.DarHandle(), 1);
    EXPECT_EQ(b.DarHandle(), 2);
    EXPECT_EQ(tabla.BuscarHandle(1), &a);
    EXPECT_EQ(tabla.BuscarHandle(2), &b);
    EXPECT_EQ(tabla.BuscarHandle(2 + kNumSlotsEntes), nullptr) << "same slot, other id";
    EXPECT_EQ(tabla.BuscarHandle(-1), nullptr);
    EXPECT_EQ(tabla.DarNumVivos(), 2);
    EXPECT_EQ(a.DarMapa(), &mundo.DarMapa());
}

TEST_F(TablaEntesTest, EndedEntitiesAreNotFoundAndSlotsAreReused) {
    EnteSimple a;
    a.Init(&mundo);
    // Copied before End, because the checks below look the entity up by this id after it has gone.
    int32_t viejo = a.DarHandle();
    a.End();
    EXPECT_EQ(tabla.BuscarHandle(viejo), nullptr);
    EXPECT_EQ(tabla.DarNumVivos(), 0);
    a.End();
    EXPECT_EQ(tabla.DarNumVivos(), 0) << "End twice frees nothing twice";

    // Ids keep growing: the next entity takes id 2, and an id one table round later lands in
    // the ended entity's slot without making its old id valid.
    tabla.PonerSiguienteId(viejo + kNumSlotsEntes);
    EnteSimple b;
    b.Init(&mundo);
    EXPECT_EQ(b.DarHandle(), viejo + kNumSlotsEntes);
    EXPECT_EQ(tabla.BuscarHandle(viejo), nullptr);
    EXPECT_EQ(tabla.BuscarHandle(b.DarHandle()), &b);
}

// The counter is set to an id whose slot is still held by id 1. Registration steps over it to 2 +
// kNumSlotsEntes, and the counter continues from the id really given, not from the one first
// tried.
TEST_F(TablaEntesTest, TakenSlotsAreSkippedAndTheCounterFollows) {
    EnteSimple antiguo;
    antiguo.Init(&mundo);  // id 1
    tabla.PonerSiguienteId(1 + kNumSlotsEntes);
    EnteSimple nuevo;
    nuevo.Init(&mundo);
    EXPECT_EQ(nuevo.DarHandle(), 2 + kNumSlotsEntes);
    EXPECT_EQ(tabla.DarSiguienteId(), 3 + kNumSlotsEntes);
}

TEST_F(TablaEntesTest, AFullTableGivesMinusOneUntilASlotFrees) {
    std::vector<std::unique_ptr<EnteSimple>> entes(kNumSlotsEntes);
    for (auto& ente : entes) {
        ente = std::make_unique<EnteSimple>();
        ente->Init(&mundo);
        ASSERT_NE(ente->DarHandle(), -1);
    }
    EnteSimple sobrante;
    sobrante.Init(&mundo);
    EXPECT_EQ(sobrante.DarHandle(), -1);
    // Ending an entity that never got an id must leave the count alone; the next check would
    // otherwise see one fewer.
    sobrante.End();
    EXPECT_EQ(tabla.DarNumVivos(), kNumSlotsEntes);
    entes[100]->End();
    EnteSimple otro;
    otro.Init(&mundo);
    // Ids began at 1, so entes[100] held id 101 and its slot is the only free one. The search
    // passes the taken slots and arrives at 101 one round later. It also shows that the failed
    // attempt did not push the counter a full round on, which would give 101 + 2 * kNumSlotsEntes.
    EXPECT_EQ(otro.DarHandle(), 101 + kNumSlotsEntes);
    EXPECT_EQ(tabla.BuscarHandle(otro.DarHandle()), &otro);
}

TEST_F(TablaEntesTest, RegistrationUnderASavedIdKeepsATakenSlot) {
    EnteSimple a;
    EnteSimple b;
    a.Init(&mundo);
    // The call returns the requested id even though the slot is taken and b is not stored, so the
    // return value does not prove registration; only a lookup does.
    EXPECT_EQ(tabla.RegistrarConId(&b, a.DarHandle() + kNumSlotsEntes),
              a.DarHandle() + kNumSlotsEntes);
    EXPECT_EQ(tabla.BuscarHandle(a.DarHandle()), &a);
    EXPECT_EQ(tabla.DarNumVivos(), 1);
    EXPECT_EQ(tabla.RegistrarConId(&b, 500), 500);
    EXPECT_EQ(tabla.BuscarHandle(500), &b);
    // b was registered by hand and never went through Init, so its slot is also given back by hand
    // before b goes out of scope.
    tabla.Quitar(500);
}

TEST_F(TablaEntesTest, BaseOperationsOfAnEntity) {
    EnteSimple a;
    a.Init(&mundo);
    // 0x8001 has bits 0 and 15 set, the two ends of the 16 bit mask. Indices 16 and -1 fall
    // outside it and must answer false.
    a.PonerMascaraVisibilidad(0x8001);
    EXPECT_TRUE(a.EsVisiblePara(0));
    EXPECT_TRUE(a.EsVisiblePara(15));
    EXPECT_FALSE(a.EsVisiblePara(1));
    EXPECT_FALSE(a.EsVisiblePara(16));
    EXPECT_FALSE(a.EsVisiblePara(-1));
    a.PonerPosicion3D(CrearVector3(3.0f, 9.0f, 4.0f));
    TVector2D punto;
    int idMuralla = 5;
    // The ground point takes x and z and drops the height. The wall id is overwritten with -1,
    // which is why it starts at 5, and each output may be null.
    a.DarPosicion(nullptr, &punto, &idMuralla);
    EXPECT_EQ(punto.x, 3.0f);
    EXPECT_EQ(punto.z, 4.0f);
    EXPECT_EQ(idMuralla, -1);
    a.DarPosicion(nullptr, nullptr, nullptr);
    EXPECT_STREQ(a.DarNombreTipo(), "ENTE");
    EXPECT_EQ(a.ComoEstructura(), nullptr);

    EnteSimple b;
    b.Init(&mundo);
    b.PonerPosicion3D(CrearVector3(6.0f, -50.0f, 8.0f));  // 5 away on the ground
    // From (3, 4) to (6, 8) the distance is the root of 9 + 16, exactly 5, and the 59 units of
    // height don't count. The comparison is strict, so a radius of 5 does not reach.
    EXPECT_TRUE(a.EstaCercaDe(&b, 5.01f));
    EXPECT_FALSE(a.EstaCercaDe(&b, 5.0f));
}

TEST_F(TablaEntesTest, VisitMarksFollowTheWorld) {
    EnteSimple a;
    a.Init(&mundo);
    EXPECT_FALSE(a.EstaVisitado());
    a.MarcarVisitado();
    EXPECT_TRUE(a.EstaVisitado());
    // A new mark in the world ends the visit without any call on the entity, so a fresh traversal
    // needs no pass to clear old marks.
    mundo.NuevaMarcaVisita();
    EXPECT_FALSE(a.EstaVisitado());
}

TEST_F(TablaEntesTest, NamesRegisterWithTheWorldAndTheFirstHolderKeepsTheName) {
    EnteSimple a;
    EnteSimple b;
    a.Init(&mundo);
    b.Init(&mundo);
    a.PonerNombre("");
    EXPECT_EQ(a.DarNombre(), nullptr);
    EXPECT_EQ(mundo.DarEntesConNombre().DarNumElementos(), 0);

    a.PonerNombre("Puerta");
    // Two registers are at work: the list of named entities takes both holders, while the lookup
    // by name keeps pointing at the first.
    b.PonerNombre("Puerta");
    EXPECT_EQ(mundo.DarEntesConNombre().DarNumElementos(), 2);
    EXPECT_EQ(mundo.DarNombresEntes().BuscarElemento("Puerta")->elemento, &a);
    b.End();
    EXPECT_EQ(mundo.DarNombresEntes().BuscarElemento("Puerta")->elemento, &a)
        << "the other holder leaves the table entry alone";
    // Renaming has to remove the old name from the lookup as well; otherwise "Puerta" would still
    // lead to an entity now called "Torre".
    a.PonerNombre("Torre");
    EXPECT_STREQ(a.DarNombre(), "Torre");
    EXPECT_EQ(mundo.DarNombresEntes().BuscarElemento("Puerta"), nullptr);
    EXPECT_EQ(mundo.DarEntesConNombre().DarNumElementos(), 1);
    a.End();
    EXPECT_EQ(mundo.DarNombresEntes().BuscarElemento("Torre"), nullptr);
    EXPECT_EQ(mundo.DarEntesConNombre().DarNumElementos(), 0);
}

TEST_F(TablaEntesTest, EndDestroysTheEmitter) {
    int destruidos = 0;
    auto a = std::make_unique<EnteSimple>();
    a->Init(&mundo);
    a->PonerEmisor(new EmisorQueCuenta(&destruidos));
    // The entity owns its emitter: setting a second one deletes the first, and destroying the
    // entity, with no call to End, deletes the second.
    a->PonerEmisor(new EmisorQueCuenta(&destruidos));
    EXPECT_EQ(destruidos, 1);
    a.reset();
    EXPECT_EQ(destruidos, 2);
}

class GuardadoEnteTest : public TablaEntesTest {
protected:
    // Saves or loads through the same Serializar, with the direction set on the archive, and
    // returns its result, 0 for success. The archive is closed before returning because the next
    // pass, or the test itself, opens the same path again.
    int Pasar(CEnte* ente, bool escribir) {
        CArchivoFichero archivo;
        archivo.Abrir();
        archivo.PonerFichero(AbrirFichero(
            ruta.c_str(), escribir ? FICHERO_ESCRITURA_BINARIA : FICHERO_LECTURA_BINARIA));
        archivo.PonerEscribiendo(escribir);
        int resultado = ente->Serializar(&archivo, &contexto);
        archivo.Cerrar();
        return resultado;
    }
    void TearDown() override { std::remove(ruta.c_str()); }

    // The process id keeps test processes running at the same time from overwriting each other's
    // file.
    std::string ruta = ::testing::TempDir() + "ente_" + std::to_string(getpid()) + ".sav";
    CContextoSerializacion contexto;
};

TEST_F(GuardadoEnteTest, SavedBlockLoadsBackUnderItsIdAndName) {
    contexto.PonerMundo(&mundo);
    EnteSimple original;
    original.Init(&mundo);
    original.Init(&mundo);  // a second Init releases the first id
    original.PonerTipoEnte(TIPO_TROPA);
    original.PonerPosicion3D(CrearVector3(1.5f, 2.5f, -3.5f));
    original.PonerAngulo(0.75f);
    original.PonerMascaraVisibilidad(0xA005);
    original.PonerNombre("Legio");
    ASSERT_EQ(Pasar(&original, true), 0);
    int32_t id = original.DarHandle();
    // The original must end before the load: it holds both the slot and the name, and the copy can
    // only take them over once they are free.
    original.End();

    EnteSimple leido;
    ASSERT_EQ(Pasar(&leido, false), 0);
    EXPECT_TRUE(leido.EstaInicializado());
    EXPECT_EQ(leido.DarHandle(), id);
    EXPECT_EQ(tabla.BuscarHandle(id), &leido);
    EXPECT_EQ(leido.DarTipo(), TIPO_TROPA);
    EXPECT_EQ(leido.DarPosicion3D().z, -3.5f);
    EXPECT_EQ(leido.DarAngulo(), 0.75f);
    EXPECT_EQ(leido.DarMascaraVisibilidad(), 0xA005);
    EXPECT_STREQ(leido.DarNombre(), "Legio");
    EXPECT_EQ(mundo.DarNombresEntes().BuscarElemento("Legio")->elemento, &leido);
    EXPECT_EQ(leido.DarMapa(), &mundo.DarMapa());

    EnteSimple sinNombre;
    sinNombre.Init(&mundo);
    ASSERT_EQ(Pasar(&sinNombre, true), 0);
    // Here the original stays alive, so the copy meets a taken slot. The load still succeeds, but
    // lookups keep finding the original.
    EnteSimple leidoSinNombre;
    ASSERT_EQ(Pasar(&leidoSinNombre, false), 0);
    EXPECT_EQ(leidoSinNombre.DarNombre(), nullptr);
    EXPECT_EQ(tabla.BuscarHandle(sinNombre.DarHandle()), &sinNombre) << "its slot was taken";
    // The copy that found its slot taken does not free the holder's slot when it ends.
    int32_t vivos = tabla.DarNumVivos();
    leidoSinNombre.End();
    EXPECT_EQ(tabla.BuscarHandle(sinNombre.DarHandle()), &sinNombre);
    EXPECT_EQ(tabla.DarNumVivos(), vivos);
}

TEST_F(GuardadoEnteTest, ATruncatedOrLyingBlockFailsCleanly) {
    contexto.PonerMundo(&mundo);
    EnteSimple original;
    original.Init(&mundo);
    original.PonerNombre("Cohorte");
    ASSERT_EQ(Pasar(&original, true), 0);
    // Keep the fixed fields and the presence byte, then claim a long name.
    std::FILE* f = std::fopen(ruta.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 27, SEEK_SET);
    // Read lowest byte first this is 0x0FFFFFFF, or 268435455: positive, so a test for negative
    // lengths would not stop it, yet far more than the file holds.
    const unsigned char mentira[4] = {0xFF, 0xFF, 0xFF, 0x0F};
    std::fwrite(mentira, 1, 4, f);
    std::fclose(f);
    EnteSimple leido;
    EXPECT_NE(Pasar(&leido, false), 0);
    EXPECT_EQ(leido.DarNombre(), nullptr);

    EXPECT_EQ(original.Serializar(nullptr, &contexto), 1);
    EXPECT_EQ(original.Serializar(nullptr, nullptr), 1);
}

// The type code decides which class an entity is taken for: a block whose type is another
// class's (here a structure's, on a troop) is refused, as is an unknown one; "base" is not.
TEST_F(GuardadoEnteTest, ATypeCodeOfAnotherClassIsRefused) {
    contexto.PonerMundo(&mundo);
    const struct {
        int32_t tipo;
        bool carga;
    } casos[] = {{TIPO_TROPA, true}, {TIPO_BASE, true}, {TIPO_EA, false},
                 {TIPO_UNIDAD, false}, {77, false}};
    for (const auto& caso : casos) {
        EnteSimple original;
        original.Init(&mundo);
        original.PonerTipoEnte(caso.tipo);
        ASSERT_EQ(Pasar(&original, true), 0);
        // The id is kept and the original ended so that its slot is free. A lookup then tells the
        // cases apart: an accepted block is registered under the id, a refused one leaves nothing
        // there.
        int32_t id = original.DarHandle();
        original.End();
        EnteSimple leido;
        EXPECT_EQ(Pasar(&leido, false) == 0, caso.carga) << "type " << caso.tipo;
        EXPECT_EQ(tabla.BuscarHandle(id) == &leido, caso.carga) << "type " << caso.tipo;
    }
}

}  // namespace
