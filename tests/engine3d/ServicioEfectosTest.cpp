// The world's effect service over the new types: the meadow's fire and its points, the blocks of
// the composites and of the magic, a gate's modes and water rings by handle.
#include <gtest/gtest.h>

#include "engine3d/effects/EfectoFuegoConHumoNegroPuerta.h"
#include "engine3d/effects/EfectoFuegoConHumoPradera.h"
#include "engine3d/effects/EfectoHumoImpactoConPiezas.h"
#include "engine3d/effects/EfectoMagia.h"
#include "engine3d/effects/ListaEfectos.h"
#include "EfectosPrueba.h"

namespace {

// Drives the effect service through its interface and then looks inside the concrete effects to
// see what arrived. A test launches an effect by type number, gives it parameter blocks by id or
// handle, and registers it; the blocks go first because registering can already ask for particles.
// Instancia turns a handle into the concrete class for the checks. The list is opened after the
// base fixture's SetUp and closed before its TearDown.
class ServicioEfectosTest : public efectos_prueba::EfectosTest {
protected:
    void SetUp() override {
        EfectosTest::SetUp();
        ASSERT_EQ(lista.Init(nullptr, nullptr, nullptr, nullptr), 0);
    }
    void TearDown() override {
        lista.End();
        EfectosTest::TearDown();
    }
    IGestorEfectos& Servicio() { return *lista.DarGestor(); }
    // Null when the handle's effect is of another class, since the cast is checked at run time.
    template <class TEfecto>
    TEfecto* Instancia(const TManejadorEfecto& efecto) {
        return dynamic_cast<TEfecto*>(lista.DarGestor()->BuscarEfecto(&efecto));
    }
    // numero counts the values as they are written. Fields beyond it count as left out and keep
    // the effect's defaults, so a block can be cut short but cannot skip a value in the middle.
    // The list must fit in valores.
    static TParametrosEfecto Bloque(std::initializer_list<float> valores) {
        TParametrosEfecto bloque;
        for (float v : valores) bloque.valores[bloque.numero++] = v;
        return bloque;
    }

    CListaEfectos lista;
    const TVector3 punto = CrearVector3(5, 1, 5);
};

TEST_F(ServicioEfectosTest, AMeadowFireTakesItsTwoSetsAndItsBurningPoints) {
    // The two sets land in separate records: the third fire value, 2.0, comes back as the first
    // record's ritmo, and the first smoke value, 0.6, as the second record's opacidad.
    const float fuego[kParametrosFuegoPradera] = {0.09f, 0.8f, 2.0f, 1.0f, 1.0f, 1.0f};
    const float humo[kParametrosFuegoPradera] = {0.6f, 0.07f, 1.0f, 0.1f, 1.0f, 1.0f};
    const int32_t id = Servicio().LanzarEfecto(kEfectoFuegoConHumoPradera,
                                               CrearVector3(-1, -1, -1), 0, 50);
    ASSERT_NE(id, 0);
    Servicio().IniciarFuegoPradera(id, fuego, humo);
    Servicio().RegistrarEfecto(id);
    // Option 1 is what turns on the fire's terrain light, checked below.
    Servicio().PonerOpcionEfecto(id, 1);
    THandleEfecto handle;
    auto* pradera = dynamic_cast<CEfectoFuegoConHumoPradera*>(lista.DarGestor()->BuscarPorId(id, &handle));
    ASSERT_NE(pradera, nullptr);
    EXPECT_TRUE(lista.IsRegistrado(pradera->DarIdRegistro()));
    EXPECT_FLOAT_EQ(pradera->DarPrimero().ritmo, 2.0f);
    EXPECT_FLOAT_EQ(pradera->DarSegundo().opacidad, 0.6f);
    EXPECT_TRUE(pradera->DarFuego().DarLuzTerreno());
    // Three adds, but a is given twice and counts once, so two cells remain. Removing a then
    // leaves only b.
    TPuntoEfecto a, b;
    Servicio().AnyadirPuntoEfecto(id, &a);
    Servicio().AnyadirPuntoEfecto(id, &b);
    Servicio().AnyadirPuntoEfecto(id, &a);
    EXPECT_NE(a.activo, 0);
    EXPECT_EQ(pradera->DarNumCeldas(), 2);
    Servicio().QuitarPuntoEfecto(id, &a);
    EXPECT_EQ(pradera->DarNumCeldas(), 1);
    // A handle that names no effect takes no point.
    TPuntoEfecto c;
    Servicio().AnyadirPuntoEfecto(id + 100, &c);
    EXPECT_EQ(c.activo, 0);
    // b is a local and ends before TearDown closes the list, so it is taken out of the effect
    // here.
    Servicio().QuitarPuntoEfecto(id, &b);
    b.activo = 0;
}

TEST_F(ServicioEfectosTest, CompositeBlocksSetTheirRecordsInOrder) {
    const TManejadorEfecto impacto = Servicio().LanzarEfectoPrioridad(8, punto, 0, 50);
    // Block 0 fills the first record and block 1 the second. The fifth value, 12.0, becomes the
    // whole count 12; the block ends there, so the field after it keeps its default.
    Servicio().ConfigurarEfecto(impacto, 0, Bloque({0.5f, 0.8f, 0.25f, 0.6f, 12.0f}));
    Servicio().ConfigurarEfecto(impacto, 1, Bloque({3.0f}));
    auto* efecto = Instancia<CEfectoHumoImpactoConPiezas>(impacto);
    ASSERT_NE(efecto, nullptr);
    EXPECT_EQ(efecto->DarPrimero().numero, 12u);
    EXPECT_FLOAT_EQ(efecto->DarPrimero().subida, 0.035f);  // left out: the default
    EXPECT_EQ(efecto->DarSegundo().numero, 3u);
    Servicio().RegistrarManejador(impacto);  // registering asks for the burst
    EXPECT_EQ(efecto->DarBocanadas().DarPendientes(), 12u);
    EXPECT_EQ(efecto->DarPiezas().DarPendientes(), 3u);

    // A second block first starts from the defaults; a negative count is none.
    const TManejadorEfecto otro = Servicio().LanzarEfectoPrioridad(8, punto, 0, 50);
    // Only block 1 is given, so the first record shows its default count of 40. The -4 has to
    // become 0 before it reaches an unsigned count, where it would turn into a huge number.
    Servicio().ConfigurarEfecto(otro, 1, Bloque({-4.0f}));
    EXPECT_EQ(Instancia<CEfectoHumoImpactoConPiezas>(otro)->DarPrimero().numero, 40u);
    EXPECT_EQ(Instancia<CEfectoHumoImpactoConPiezas>(otro)->DarSegundo().numero, 0u);

    // The magic's block number is its class.
    const TManejadorEfecto magia = Servicio().LanzarEfectoPrioridad(13, punto, 0, 50);
    Servicio().ConfigurarEfecto(magia, 3, Bloque({0.18f, 0.8f, 7.0f, 0.5f}));
    EXPECT_EQ(Instancia<CEfectoMagia>(magia)->DarParametros().clase, 3);
}

TEST_F(ServicioEfectosTest, AGateTakesItsModesAndAWaterRingEmitsForItsMaster) {
    const TManejadorEfecto puerta = Servicio().LanzarEfectoPrioridad(12, punto, 0, 50);
    Servicio().RegistrarManejador(puerta);
    // Asking for the open mode puts the gate in its opening state, not straight into an open one;
    // closing likewise starts at the closing state.
    Servicio().PonerModoEfecto(puerta, kModoFuegoPuertaAbierta);
    EXPECT_EQ(Instancia<CEfectoFuegoConHumoNegroPuerta>(puerta)->DarEstado(), PUERTA_FUEGO_ABRIENDO);
    Servicio().PonerModoEfecto(puerta, kModoFuegoPuertaCerrando);
    EXPECT_EQ(Instancia<CEfectoFuegoConHumoNegroPuerta>(puerta)->DarEstado(), PUERTA_FUEGO_CERRANDO);

    const TManejadorEfecto maestra = Servicio().LanzarEfectoPrioridad(5, punto, 0, 50);
    Servicio().RegistrarManejador(maestra);
    const TManejadorEfecto onda = Servicio().LanzarEfectoPrioridad(5, punto, 0, 50);
    Servicio().ConfigurarEfecto(onda, 0, Bloque({1.0f, 1.0f, 3.7f}));
    Servicio().RegistrarManejador(onda);
    // The ring is emitted by onda but goes into the buffer of maestra, which is why the count is
    // read from the master. The buffer is read after an Actualizar of the list.
    EXPECT_TRUE(Servicio().EmitirOndaAgua(onda, punto, 1.0f, maestra));
    lista.Actualizar();
    CEfecto* visible = lista.DarGestor()->BuscarEfecto(&maestra);
    EXPECT_EQ(visible->DarBuffer(visible->DarActual()).DarNumero(), 1);
    // A gate is not a water ring, so the call is refused even with a good master.
    EXPECT_FALSE(Servicio().EmitirOndaAgua(puerta, punto, 1.0f, maestra));
}

}  // namespace
