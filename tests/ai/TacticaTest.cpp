// The tactic base: run states and their texts, initialisation and resumption, the troop walk,
// the base operations, the factory by type and the base record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/strategies/CerebroIA.h"
#include "ai/tactics/Tactica.h"
#include "tests/base/ArchivoPrueba.h"
#include "tests/base/PasoArchivo.h"
#include "world/ContextoSerializacion.h"

namespace {

// A tactic of the base alone that notes its troop calls and the ends run through the table.
class CTacticaPrueba : public CTactica {
public:
    // Needed to make the class concrete enough to test the base by itself.
    const char* GetName() const override { return "CTacticaPrueba"; }
    // Lies beyond the ids listed in the factory test, so it cannot be confused with a class the
    // factory makes.
    int32_t GetTipo() const override { return 99; }
    // Counts and then hands over to the base, which is what makes the tactic inactive. The count
    // shows whether the base calls End through virtual dispatch.
    void End() override {
        ++finales;
        CTactica::End();
    }
    void AddTropa(int32_t idTropa, void* datos) override {
        // Notes how many walks of the list are open at the moment of the call, or -1 when the test
        // has set no list. The base's AddTropa is not called, so nothing is stored besides the
        // note.
        llamadas.push_back({idTropa, datos, lista ? lista->DarRecorridos() : -1});
    }
    // These setters write the base's fields directly, which lets a test use values the public
    // calls do not produce, such as state 3 or -1.
    void PonerEstado(int32_t nuevo) { estado = nuevo; }
    void PonerEtiqueta(int32_t nueva) { etiqueta = nueva; }
    void PonerViabilidad(int32_t nueva) { viabilidad = nueva; }

    struct TLlamada {
        int32_t idTropa;
        // Kept as the bare address, so a test can check that the caller's own object was passed
        // on.
        void* datos;
        int32_t recorridos;
    };
    std::vector<TLlamada> llamadas;
    // Not owned: it points at a list local to the test and has to be set before the walk begins.
    CLista<int32_t>* lista = nullptr;
    int finales = 0;
};

class TacticaTest : public ::testing::Test {
protected:
    // The tactic's record through the file, written or read with the brain in the context.
    int Pasar(CTactica* tactica, bool escribir, CCerebroIA* enContexto) {
        CContextoSerializacion contexto;
        contexto.PonerCerebroIA(enContexto);
        return prueba::Pasar(ruta, escribir,
                             [&](CArchivo* archivo) { return tactica->Serialize(archivo, &contexto); });
    }
    prueba::TBytesArchivo Guardar(CTactica* tactica) {
        // Not fatal, since the function returns a value. After a failed write the bytes are still
        // read back and the comparison in the test reports it too.
        EXPECT_EQ(Pasar(tactica, true, &cerebro), 0);
        return prueba::Leer(ruta);
    }
    int Cargar(CTactica* tactica, const prueba::TBytesArchivo& bytes) {
        // Overwrites the file, so the bytes loaded are exactly those given, including records a
        // test has shortened.
        prueba::Escribir(ruta, bytes);
        return Pasar(tactica, false, &cerebro);
    }

    // Built without a world or a side, which is why a tactic initialised with it answers null for
    // both.
    CCerebroIA cerebro;
    std::string ruta = prueba::RutaTemporal("tactica", "registro");
};

TEST_F(TacticaTest, OnlyTheFinishedAndAbortedStatesCountAsFinished) {
    struct TCaso {
        int32_t estado;
        bool terminado;
        const char* nombre;
    };
    // Finished and aborted are listed by name and not by a threshold: 3 is above both and still
    // counts as running, and so does -1.
    const TCaso casos[] = {
        {E_BASE_RUN, false, "E_BASE_RUN"},
        {E_BASE_FINALIZADO, true, "E_BASE_FINALIZADO"},
        {E_BASE_ABORTADO, true, "E_BASE_ABORTADO"},
        {3, false, "Unknown"},
        {-1, false, "Unknown"},
    };
    CTacticaPrueba tactica;
    for (const TCaso& caso : casos) {
        tactica.PonerEstado(caso.estado);
        EXPECT_EQ(tactica.HaTerminado(), caso.terminado) << caso.estado;
        EXPECT_STREQ(NombreEstadoBase(caso.estado), caso.nombre);
    }
    // The state is -1 here, left by the last case. Both calls set their state whatever came
    // before, so Finalizar also replaces an aborted state.
    tactica.Abortar();
    EXPECT_EQ(tactica.DarEstado(), E_BASE_ABORTADO);
    tactica.Finalizar();
    EXPECT_EQ(tactica.DarEstado(), E_BASE_FINALIZADO);
}

// The values just outside the named ones, 2 and -1, must give a printable text and not a null
// pointer, because the result goes straight into debug output.
TEST_F(TacticaTest, SubStateAndViabilityHaveTheirNamesForDebugOutput) {
    EXPECT_STREQ(NombreSubEstadoBase(E_SUB_BASE_RUN), "E_SUB_BASE_RUN");
    EXPECT_STREQ(NombreSubEstadoBase(E_SUB_BASE_ESPERANDO_TROPAS), "E_SUB_BASE_ESPERANDO_TROPAS");
    EXPECT_STREQ(NombreSubEstadoBase(2), "Unknown");
    EXPECT_STREQ(NombreViabilidad(E_VIABLE), "E_VIABLE");
    EXPECT_STREQ(NombreViabilidad(E_NO_VIABLE), "E_NO_VIABLE");
    EXPECT_STREQ(NombreViabilidad(-1), "Unknown");
}

TEST_F(TacticaTest, InitEndsWhatRanAndStartsWaitingForTroopsAndResumingRunsAgain) {
    CTacticaPrueba tactica;
    EXPECT_FALSE(tactica.EstaActiva());
    // The fields are filled with values other than the defaults first; otherwise the checks after
    // Init would pass even if it reset nothing.
    tactica.PonerEtiqueta(7);
    tactica.PonerViabilidad(E_NO_VIABLE);
    tactica.PonerEstado(E_BASE_ABORTADO);
    ASSERT_EQ(tactica.Init(&cerebro), 0);
    // Init calls End even though the tactic was not active, so an override of End must cope with
    // an object that has never been initialised.
    EXPECT_EQ(tactica.finales, 1) << "through the table";
    EXPECT_TRUE(tactica.EstaActiva());
    EXPECT_EQ(tactica.DarEstado(), E_BASE_RUN);
    EXPECT_EQ(tactica.DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS);
    EXPECT_EQ(tactica.DarViabilidad(), E_VIABLE);
    EXPECT_EQ(tactica.DarEtiqueta(), -1);
    EXPECT_EQ(tactica.DarCerebro(), &cerebro);
    EXPECT_EQ(tactica.DarMundo(), nullptr) << "the brain has none";
    EXPECT_EQ(tactica.DarCivilizacion(), nullptr);

    tactica.Abortar();
    tactica.PonerViabilidad(E_NO_VIABLE);
    // Resuming also goes back to running and viable, but with the sub-state E_SUB_BASE_RUN where
    // Init leaves it waiting for troops.
    EXPECT_EQ(tactica.Reanudar(), 0);
    EXPECT_EQ(tactica.DarEstado(), E_BASE_RUN);
    EXPECT_EQ(tactica.DarSubEstado(), E_SUB_BASE_RUN);
    EXPECT_EQ(tactica.DarViabilidad(), E_VIABLE);
    tactica.End();
    EXPECT_FALSE(tactica.EstaActiva());
}

TEST_F(TacticaTest, TroopsOfAListAreGivenInOrderWithTheSameDataWhileTheListIsWalked) {
    CTacticaPrueba tactica;
    int32_t rol = 4;
    CLista<int32_t> vacia;
    // An empty list and a null one are both accepted and lead to no call.
    tactica.AnyadirTropas(&vacia, &rol);
    tactica.AnyadirTropas(nullptr, &rol);
    EXPECT_TRUE(tactica.llamadas.empty());

    CLista<int32_t> tropas;
    tropas.AnyadirAlFinal(31);
    tropas.AnyadirAlFinal(17);
    // Set before the walk, so that AddTropa can read the list's open walks while it is being
    // called.
    tactica.lista = &tropas;
    tactica.AnyadirTropas(&tropas, &rol);
    ASSERT_EQ(tactica.llamadas.size(), 2u);
    EXPECT_EQ(tactica.llamadas[0].idTropa, 31);
    EXPECT_EQ(tactica.llamadas[1].idTropa, 17);
    for (const auto& llamada : tactica.llamadas) {
        EXPECT_EQ(llamada.datos, &rol);
        // 1 means the list is marked as being walked during each call; the 0 after the loop shows
        // that the mark is taken off again.
        EXPECT_EQ(llamada.recorridos, 1);
    }
    EXPECT_EQ(tropas.DarRecorridos(), 0);
}

TEST_F(TacticaTest, TheBaseHoldsNoTroopsAndAnswersItsDefaults) {
    CTacticaPrueba tactica;
    CLista<int32_t> lista;
    // Filled beforehand to show that GetTropas empties the caller's list instead of adding to it:
    // two elements go in and none remain.
    lista.AnyadirAlFinal(5);
    lista.AnyadirAlFinal(6);
    tactica.GetTropas(&lista);
    EXPECT_EQ(lista.DarNumElementos(), 0);
    EXPECT_EQ(lista.DarCabeza(), nullptr);
    EXPECT_FALSE(tactica.ContieneTropa(5));
    EXPECT_FALSE(tactica.TieneTropas());
    EXPECT_FALSE(tactica.QuitarTropa(5));
    EXPECT_FALSE(tactica.EstaCombatiendo());
    // With nothing to do, Start reports success; a derived tactic that can fail has to override
    // it.
    EXPECT_TRUE(tactica.Start());
    EXPECT_TRUE(tactica.ConsultaA(1, 2));
    EXPECT_TRUE(tactica.ConsultaB(-3, 0));
    EXPECT_FALSE(tactica.GetFlag("HaTerminado"));
    // Filled with "x" to prove that SetParam leaves the message untouched. With no arguments it
    // returns 0, the value for success.
    char mensaje[8] = "x";
    EXPECT_EQ(tactica.SetParam(nullptr, 0, mensaje, sizeof mensaje), 0);
    EXPECT_STREQ(mensaje, "x");
    const TVector2D punto = tactica.GetPosicion();
    EXPECT_EQ(punto.x, 0.0f);
    EXPECT_EQ(punto.z, 0.0f);
}

TEST_F(TacticaTest, TheFactoryMakesAnInactiveTacticOfTheClassOfEachType) {
    // Valid ids run from 1 to kNumTiposTactica; 0 and the values just outside both ends give null
    // and not a default class.
    for (int32_t tipo : {-1, 0, kNumTiposTactica + 1}) {
        EXPECT_EQ(CrearTacticaPorTipo(tipo), nullptr) << tipo;
    }
    // The class of each type id from 1.
    const char* const kClases[kNumTiposTactica] = {
        "CTacticaConquistaPueblo2",
        "CTacticaGestionPueblo2",
        "CTacticaVigiaPueblo",
        "CTacticaExploracion3",
        "CTacticaMostrarRuta",
        "CTacticaMostrarRutaCarros",
        "CTacticaEmboscadaYPatrulla",
        "CTacticaPatrullarGrupo",
        "CTacticaEscoltar",
        "CTacticaHuir",
        "CTacticaAtacarPorPuente",
        "CTacticaAtacarPunto",
        "CTacticaAtacarTropas",
        "CTacticaCazaYCaptura",
        "CTacticaLanzarAtaquePunto",
        "CTacticaLanzarAtaqueMapaInfluencia",
        "CTacticaReclutarTropas",
        "CTacticaDefenderPosicion",
        "CTacticaMantenerPosicion",
        "CTacticaDefensaFortaleza",
        "CTacticaAtaqueFrontalFort",
        "CTacticaMoverExploracion",
        "CTacticaOcultarse",
        "CTacticaAtaqueDirectoTramposo",
        "CTacticaEscabullirse",
        "CTacticaExploracionSeguir",
        "CTacticaEmboscar",
        "CTacticaProtegerse",
        "CTacticaExploracionSelectiva",
        "CTacticaExploracionAcomodada",
        "CTacticaBerserk",
        "CTacticaHuidaLista",
        "CTacticaAtacarPuntoPorRuta",
    };
    for (int32_t tipo = 1; tipo <= kNumTiposTactica; tipo++) {
        // The caller owns what the factory returns, so it is held in a unique_ptr and freed in
        // each round.
        std::unique_ptr<CTactica> tactica(CrearTacticaPorTipo(tipo));
        ASSERT_NE(tactica, nullptr) << tipo;
        // Ids start at 1 and the array at 0, so type 1 is checked against entry 0. A type added
        // without its name leaves a null entry at the end, and this comparison then fails.
        EXPECT_STREQ(tactica->GetName(), kClases[tipo - 1]);
        // The class must report the id it was made from, so that a stored type number leads back
        // to the same class.
        EXPECT_EQ(tactica->GetTipo(), tipo);
        EXPECT_FALSE(tactica->EstaActiva()) << tipo;
        EXPECT_FALSE(tactica->TieneTropas()) << tipo;
    }
}

TEST_F(TacticaTest, TheBaseRecordComesBackActiveAndAsSavedAndSavesTheSameBytes) {
    CTacticaPrueba tactica;
    ASSERT_EQ(tactica.Init(&cerebro), 0);
    // Values that differ from what Init sets, so a field lost in the record would show up as its
    // default after loading.
    tactica.PonerEtiqueta(12);
    tactica.PonerViabilidad(E_NO_VIABLE);
    tactica.Finalizar();
    const prueba::TBytesArchivo bytes = Guardar(&tactica);
    // The size fixes the format: a fifth field or a wider one would break it. The brain is not
    // among the fields and has to come from the context.
    EXPECT_EQ(bytes.size(), 16u) << "four 32-bit fields";

    CTacticaPrueba leida;
    ASSERT_EQ(Cargar(&leida, bytes), 0);
    EXPECT_TRUE(leida.EstaActiva()) << "saved finished, loaded active";
    EXPECT_TRUE(leida.HaTerminado());
    EXPECT_EQ(leida.DarEtiqueta(), 12);
    EXPECT_EQ(leida.DarSubEstado(), E_SUB_BASE_ESPERANDO_TROPAS);
    EXPECT_EQ(leida.DarViabilidad(), E_NO_VIABLE);
    EXPECT_EQ(leida.DarCerebro(), &cerebro) << "from the context";
    // Saving the loaded copy again checks the whole record at once, including anything not
    // compared one by one above.
    EXPECT_EQ(Guardar(&leida), bytes);

    CTacticaPrueba corta;
    // Two bytes short leaves 14, so the last 32-bit field is only half there. The load has to
    // report failure and must not activate the tactic.
    EXPECT_NE(Cargar(&corta, prueba::TBytesArchivo(bytes.begin(), bytes.end() - 2)), 0);
    EXPECT_FALSE(corta.EstaActiva());
    CContextoSerializacion contexto;
    // The archive and the context are both required: with either of them null, Serialize returns
    // 1. The second call passes a real file, so the missing context is the sole cause.
    EXPECT_EQ(tactica.Serialize(nullptr, &contexto), 1);
    EXPECT_EQ(prueba::Pasar(ruta, true,
                            [&](CArchivo* archivo) { return tactica.Serialize(archivo, nullptr); }),
              1);
}

}  // namespace
