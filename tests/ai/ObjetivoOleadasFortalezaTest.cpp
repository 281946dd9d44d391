// The fortress waves objective on the assault fixture's fortress: waves in the order they were
// defined, each after its wait, composed by fortress roles and launched as frontal assaults;
// scripted waves, troops a wave awaits back, script parameters and the record.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/analysis/DatosIAMision.h"
#include "ai/objectives/CreacionObjetivos.h"
#include "ai/objectives/ObjetivoOleadasFortaleza.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/strategies/RegistroGrupos.h"
#include "ai/tactics/TacticaAtaqueFrontalFort.h"
#include "defs/DefUnidad.h"
#include "tests/ai/FortalezaPrueba.h"
#include "tests/ai/RegistroObjetivoPrueba.h"
#include "tests/ai/ValoresScriptPrueba.h"

using prueba::ValoresScript;

// Runs the fortress waves objective inside a strategy and a world, and judges it by its countdown,
// its launched waves, its reserve and its saved bytes. The fixture makes one objective, registers
// it with cerebro and steps it by hand through Update, which ties a launch to an exact step
// number. Script calls go in through Param, which keeps the message of the latest call. Tests
// place troops and define waves first, then step, then look for the troops in the reserve or in
// the role lists of a wave's assault. Guardar and Cargar pass the objective through a file for the
// record test.
class ObjetivoOleadasFortalezaTest : public FortalezaPrueba {
protected:
    void SetUp() override {
        FortalezaPrueba::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone, so the failure
        // has to be asked for here. Without the return, the lines below would go on with a
        // fortress that was not fully built.
        if (HasFatalFailure()) {
            return;
        }
        objetivo = std::make_unique<CObjetivoOleadasFortaleza>();
        // The last two arguments are the objective's own range of waits, in steps and not in
        // seconds.
        ASSERT_EQ(objetivo->Init(cerebro, 0, 0, 0), 0);
        // cerebro gets the bare address while the unique_ptr keeps ownership, so TearDown has to
        // take the objective out again before freeing it.
        cerebro->AnyadirObjetivo(objetivo.get());
    }
    void TearDown() override {
        // The loaded copy was built against the same cerebro and world, so it goes first, while
        // both still stand.
        leido.reset();
        if (objetivo) {
            // Both the troop manager (through Reserva) and cerebro (through SetUp) were given this
            // address; each has to forget it before reset frees the object. The null check around
            // this covers a SetUp that returned early.
            cerebro->DarGestorTropas()->QuitarObjetivo(objetivo.get());
            cerebro->QuitarObjetivo(objetivo.get());
            objetivo.reset();
        }
        FortalezaPrueba::TearDown();
    }

    int Param(std::initializer_list<prueba::TArgumentoScript> argumentos) {
        const std::vector<CValorScript> valores = ValoresScript(argumentos);
        // Emptied before the call, so that text found afterwards comes from this call and not from
        // an earlier refusal.
        mensaje[0] = '\0';
        return objetivo->SetParam(valores.data(), static_cast<int>(valores.size()), mensaje,
                                  sizeof mensaje);
    }
    // A composed wave of the kind, n troops, waits in seconds, striking in front of the gate.
    int Oleada(const char* clase, float n, float esperaMin, float esperaMax) {
        // n fills both size arguments, and most tests pass equal waits too, so the step of the
        // launch can be worked out exactly. The last two numbers are the point to strike.
        return Param({"Oleada", clase, n, n, esperaMin, esperaMax, true, 31.5f, 24.0f});
    }
    // Legionaries of Roma given to the objective through the troop manager.
    CTropa* Reserva(float x, float z) {
        CTropa* tropa = Legionarios(x, z);
        cerebro->DarGestorTropas()->AsignarTropa(tropa->DarHandle(), objetivo.get(), true);
        // EXPECT and not ASSERT, because gtest allows ASSERT only in functions that return void.
        // The null role makes the troop an ordinary newcomer, which lands in the reserve.
        EXPECT_TRUE(objetivo->AnyadirTropa(tropa->DarHandle(), nullptr));
        return tropa;
    }
    // These troops stay outside the objective until a test puts them in a group or reports them as
    // split off.
    CTropa* Legionarios(float x, float z) { return Tropa(roma, "LEGIONARIO", x, z); }
    // Steps of the objective alone, as the strategy runs it after the world.
    void Pasos(int n) {
        for (int i = 0; i < n; i++) {
            objetivo->Update();
        }
    }
    // False for a troop that is out with a wave, even though TieneTropa still answers true for it;
    // the tests use the pair to tell the two states apart.
    bool EnReserva(const CTropa* tropa) const {
        const std::vector<int32_t>& reserva = objetivo->DarReserva();
        return std::find(reserva.begin(), reserva.end(), tropa->DarHandle()) != reserva.end();
    }
    // The troops of the assault's role lists: the tactic answers no troop queries of its own.
    static std::vector<int32_t> TropasAsalto(const CTacticaAtaqueFrontalFort* asalto) {
        std::vector<int32_t> tropas;
        // The lists are joined in role order, so the first handle of the result comes from the
        // lowest role that has troops. A troop listed under two roles would show up twice and
        // spoil the size checks.
        for (int32_t rol = 0; rol < kNumRolesAsalto; ++rol) {
            const CLista<int32_t>& lista = asalto->DarRol(static_cast<TRolAsalto>(rol));
            for (const auto* nodo = lista.DarCabeza(); nodo; nodo = nodo->siguiente) {
                tropas.push_back(nodo->elemento);
            }
        }
        return tropas;
    }
    static bool EnAsalto(const CTacticaAtaqueFrontalFort* asalto, const CTropa* tropa) {
        const std::vector<int32_t> tropas = TropasAsalto(asalto);
        return std::find(tropas.begin(), tropas.end(), tropa->DarHandle()) != tropas.end();
    }
    CTacticaAtaqueFrontalFort* Asalto(size_t i) const {
        const auto& oleadas = objetivo->DarOleadas();
        // The type is checked before the cast below, and a missing wave gives null, so a test can
        // stop at ASSERT_NE instead of reading past the end. The wave keeps ownership of the
        // tactic.
        if (i >= oleadas.size() || oleadas[i]->GetTipo() != TACTICA_ATAQUE_FRONTAL_FORT) {
            return nullptr;
        }
        return static_cast<CTacticaAtaqueFrontalFort*>(oleadas[i].get());
    }

    prueba::TBytesArchivo Guardar(CObjetivo* o) {
        return prueba::GuardarObjetivo(ruta, o, cerebro, &mundo);
    }
    int Cargar(const prueba::TBytesArchivo& bytes) {
        // Each load starts from a new, empty objective made by the type factory, so what a refused
        // load leaves behind cannot be mixed up with an earlier one. The previous copy is freed
        // here, and pointers from Leido go with it.
        leido.reset(CrearObjetivoPorTipo(OBJETIVO_OLEADAS_FORTALEZA));
        return prueba::CargarObjetivo(ruta, leido.get(), bytes, cerebro, &mundo);
    }
    CObjetivoOleadasFortaleza* Leido() const {
        // The cast holds because Cargar asks the factory for this very type; before the first
        // Cargar the result is null.
        return static_cast<CObjetivoOleadasFortaleza*>(leido.get());
    }

    std::unique_ptr<CObjetivoOleadasFortaleza> objetivo;
    std::unique_ptr<CObjetivo> leido;
    char mensaje[256] = {};
    const std::string ruta = prueba::RutaTemporal("oleadas_fortaleza", "registro");
};

TEST_F(ObjetivoOleadasFortalezaTest, SequentialWavesGoInOrderEachAfterItsWaitThenNoMore) {
    // Four troops for four waves of one: three in the sequence and one after the reset.
    for (int i = 0; i < 4; i++) {
        Reserva(4.0f + 12.0f * static_cast<float>(i), 6.0f);
    }
    // Waits of 1, 2 and 1 seconds: 15, 30 and 15 steps, each tried one step later.
    ASSERT_EQ(Oleada("Libre", 1, 1, 1), 0);
    ASSERT_EQ(Oleada("Libre", 1, 2.5f, 2.5f), 0);
    ASSERT_EQ(Oleada("Libre", 1, 1, 1), 0);
    // Defining the first wave sets the countdown at once; the two defined after it leave it alone.
    EXPECT_EQ(objetivo->DarCuentaOleada(), 15);
    const struct {
        int pasos;
        int32_t lanzadas;
    } etapas[] = {{15, 0}, {1, 1}, {30, 1}, {1, 2}, {15, 2}, {1, 3}, {500, 3}};
    // The first 15 steps bring the countdown from 15 to 0 and the 16th launches and sets 30 for
    // the second wave. That one goes at step 47 and the third at step 63; the last 500 steps
    // launch nothing.
    for (const auto& etapa : etapas) {
        Pasos(etapa.pasos);
        EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), etapa.lanzadas) << etapa.pasos;
    }
    // After the last wave the countdown is set to the largest 32-bit value and still loses one per
    // step, hence the 500 taken off.
    EXPECT_EQ(objetivo->DarCuentaOleada(), 2147483647 - 500);
    // A sequence started again by "ResetOleadas" goes on with what is added afterwards.
    ASSERT_EQ(Param({"ResetOleadas"}), 0);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 0);
    ASSERT_EQ(Oleada("Libre", 1, 0, 0), 0);
    Pasos(1);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 1);
}

TEST_F(ObjetivoOleadasFortalezaTest, WaitsAreWholeSecondsInStepsAndTheMaximumBoundsThem) {
    // This definition sets 75 steps (5 seconds at 15 steps each), which RetardoSiguiente then
    // replaces with its own wait.
    ASSERT_EQ(Oleada("Libre", 1, 5, 5), 0);
    // 2.9 seconds are 2 whole ones: 30 steps, not 43.
    ASSERT_EQ(Param({"RetardoSiguiente", 2.9f}), 0);
    EXPECT_EQ(objetivo->DarCuentaOleada(), 30);
    Reserva(6.0f, 6.0f);
    Pasos(30);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 0);
    Pasos(1);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 1);

    // A range whose maximum lies below its minimum gives the maximum, for a definition and for
    // the objective's own range.
    ASSERT_EQ(Param({"ResetOleadas"}), 0);
    // Minimum 4 and maximum 2 seconds give 2 seconds, or 30 steps, where the minimum would have
    // given 60.
    ASSERT_EQ(Oleada("Libre", 1, 4, 2), 0);
    EXPECT_EQ(objetivo->DarCuentaOleada(), 30);
    // Never registered with cerebro, so it can simply go out of scope.
    CObjetivoOleadasFortaleza propia;
    ASSERT_EQ(propia.Init(cerebro, 0, 60, 30), 0);
    EXPECT_EQ(propia.DarCuentaOleada(), 30);
    EXPECT_EQ(propia.DarRetardoMin(), 60) << "the range is kept as given";
}

TEST_F(ObjetivoOleadasFortalezaTest, KindNamesAndCompositionKeywords) {
    const struct {
        const char* nombre;
        int32_t clase;
    } casos[] = {{"AsaltoMuralla", 0}, {"ataquepuerta", 3}, {"BARRIDORASO", 2},
                 {"atacarpuerta", OLEADA_SIN_CLASE}};
    for (const auto& caso : casos) {
        ASSERT_EQ(Oleada(caso.nombre, 2, 1, 1), 0);
        // Names match whatever their case. An unknown name is no error: the wave is still added,
        // just without a kind.
        EXPECT_EQ(objetivo->DarDefOleadas().back()->clase, caso.clase) << caso.nombre;
    }
    EXPECT_EQ(Param({"AddComposicion", "BarridoRaso", "FORT_ESCALAS", 6.0f, true}), 0);
    // The 6 joins the weights the composition already had, for a total of 102; had it replaced
    // them, the total would be 6.
    EXPECT_EQ(objetivo->DarComposicion()->DarComposicion(OLEADA_BARRIDO_RASO)->pesoTotal, 102.0f);
    EXPECT_EQ(Param({"AddComposicion", "BarridoRaso", "FORT_NADA", 6.0f, true}), 1);
    EXPECT_STREQ(mensaje, "No existe semejante grupo");
    // A kind outside the compositions changes nothing and is no error.
    EXPECT_EQ(Param({"AddComposicion", "Otra", "FORT_ESCALAS", 6.0f, true}), 0);
    EXPECT_EQ(Param({"ResetComposicion", "Otra"}), 0);
    EXPECT_EQ(Param({"ResetComposicion", "asaltomuralla"}), 0);
    EXPECT_EQ(objetivo->DarComposicion()->DarComposicion(OLEADA_ASALTO_MURALLA)->pesoTotal, 0.0f);
}

TEST_F(ObjetivoOleadasFortalezaTest, MalformedCallsAreRefusedWithTheirMessage) {
    // Each row breaks one thing: a missing last coordinate, a group nobody registered, a number in
    // place of a bool, a missing bool, a call with no keyword, a number in place of a handle, and
    // a keyword without its name.
    const struct {
        std::vector<CValorScript> valores;
        const char* mensaje;
    } casos[] = {
        {ValoresScript({"Oleada", "AsaltoMuralla", 2.0f, 2.0f, 1.0f, 1.0f, true, 3.0f}),
         "Error en los parametros"},
        {ValoresScript({"OleadaScriptada", "Nadie", 1.0f, 1.0f, 3.0f, 3.0f}),
         "El grupo no existe"},
        {ValoresScript({"Secuencial", 1.0f}), "Error en los parametros"},
        {ValoresScript({"AddComposicion", "AsaltoMuralla", "FORT_ESCALAS", 6.0f}),
         "Error en los parametros"},
        {ValoresScript({3.0f}), "Error en los parametros"},
        {ValoresScript({"ObjetivoAtracable", 3.0f}), "Error en los parametros"},
        {ValoresScript({"GrupoFuente"}), "Error en los parametros"},
    };
    for (const auto& caso : casos) {
        mensaje[0] = '\0';
        EXPECT_EQ(objetivo->SetParam(caso.valores.data(), static_cast<int>(caso.valores.size()),
                                     mensaje, sizeof mensaje),
                  1);
        EXPECT_STREQ(mensaje, caso.mensaje);
    }
    // The refused wave calls left no definition behind.
    EXPECT_TRUE(objetivo->DarDefOleadas().empty());
    EXPECT_EQ(Param({"MaxNumOleadas", 3.7f}), 0);
    EXPECT_EQ(objetivo->DarMaxNumOleadas(), 3);
    EXPECT_EQ(Param({"Secuencial", false}), 0);
    EXPECT_FALSE(objetivo->DarSecuencial());
}

TEST_F(ObjetivoOleadasFortalezaTest, AScriptedWaveWhoseGroupIsEmptyCountsAsLaunched) {
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    // A group whose only id names no troop any more.
    ASSERT_TRUE(registro.AnyadirTropa(999999, "Vacio"));
    CTropa* asaltante = Legionarios(20.0f, 10.0f);
    registro.PonerTropaEnGrupo(asaltante, "Asalto");
    ASSERT_EQ(Param({"OleadaScriptada", "Vacio", 0.0f, 0.0f, 31.5f, 24.0f}), 0);
    ASSERT_EQ(Param({"OleadaScriptada", "Asalto", 0.0f, 0.0f, 31.5f, 24.0f}), 0);
    // With waits of 0 each step launches one wave, so the empty group uses up the first step and
    // the real one goes in the second.
    Pasos(1);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 1);
    EXPECT_TRUE(objetivo->DarOleadas().empty());
    Pasos(1);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 2);
    // Index 0 although it was defined second, since the empty wave was counted but never put in
    // the list.
    ASSERT_NE(Asalto(0), nullptr);
    EXPECT_TRUE(EnAsalto(Asalto(0), asaltante));
    // Taken from outside, it belongs to the objective but not to its reserve.
    EXPECT_TRUE(objetivo->TieneTropa(asaltante->DarHandle()));
    EXPECT_FALSE(EnReserva(asaltante));
}

TEST_F(ObjetivoOleadasFortalezaTest, CandidatesComeFromReserveAndSourceGroupsThatBelong) {
    CRegistroGrupos& registro = mundo.DarDatosIA()->DarRegistroGrupos();
    // Of the four troops, sinElite lacks the required group and ajena is of another people in
    // spite of being in both groups. That leaves elite, from the reserve, and fuente, from the
    // source group.
    CTropa* sinElite = Reserva(8.0f, 10.0f);
    CTropa* elite = Reserva(20.0f, 10.0f);
    registro.PonerTropaEnGrupo(elite, "Elite");
    CTropa* fuente = Legionarios(32.0f, 10.0f);
    registro.PonerTropaEnGrupo(fuente, "Fuente");
    registro.PonerTropaEnGrupo(fuente, "Elite");
    CTropa* ajena = Tropa(germania, "HACHERO_GERMANO", 44.0f, 10.0f);
    registro.PonerTropaEnGrupo(ajena, "Fuente");
    registro.PonerTropaEnGrupo(ajena, "Elite");
    ASSERT_EQ(Param({"GrupoFuente", "Fuente"}), 0);
    ASSERT_EQ(Param({"GrupoDebePertenecer", "Elite"}), 0);
    // Only two candidates belong: a wave of three is tried again 16 steps later.
    ASSERT_EQ(Oleada("Libre", 3, 0, 0), 0);
    Pasos(1);
    EXPECT_EQ(objetivo->DarNumOleadasLanzadas(), 0);
    // The failed try sets 15; counting it down takes 15 steps and the next try comes in the one
    // after.
    EXPECT_EQ(objetivo->DarCuentaOleada(), 15);
    ASSERT_EQ(Param({"ResetOleadas"}), 0);
    ASSERT_EQ(Oleada("Libre", 2, 0, 0), 0);
    Pasos(1);
    ASSERT_EQ(objetivo->DarNumOleadasLanzadas(), 1);
    ASSERT_NE(Asalto(0), nullptr);
    EXPECT_TRUE(EnAsalto(Asalto(0), elite));
    EXPECT_TRUE(EnAsalto(Asalto(0), fuente));
    EXPECT_FALSE(EnAsalto(Asalto(0), ajena));
    EXPECT_TRUE(EnReserva(sinElite));
    EXPECT_FALSE(EnReserva(elite));
    // Filled with three entries beforehand, so that a size of 1 also proves the call empties the
    // list it is given.
    std::vector<TTropaLibreListada> libres(3);
    objetivo->ListarTropasLibres(&libres);
    ASSERT_EQ(libres.size(), 1u);
    EXPECT_EQ(libres[0].tropa, sinElite);
    // The source group's troop was taken into the objective, marked as taken for the wave.
    EXPECT_TRUE(objetivo->TieneTropa(fuente->DarHandle()));
    EXPECT_FALSE(EnReserva(fuente));
}

TEST_F(ObjetivoOleadasFortalezaTest, AWaveLaunchesAFrontalAssaultWithItsComposedTroops) {
    std::vector<CTropa*> reserva;
    for (int i = 0; i < 5; i++) {
        reserva.push_back(Reserva(8.0f + 11.0f * static_cast<float>(i), 10.0f));
    }
    // Standing 11 cells apart, each troop gets a waiting group of its own.
    EXPECT_EQ(objetivo->DarGruposEspera().DarGrupos().size(), 5u);
    // Four troops of the wall assault: quotas 1, 1, 1, 1, 0, 0. Roma has no ladders or towers;
    // a legionary troop of 8 builds a tower (6 places) or ladders (5: the ladder and its four
    // bearers).
    ASSERT_EQ(Oleada("AsaltoMuralla", 4, 1, 1), 0);
    Pasos(15);
    EXPECT_TRUE(objetivo->DarOleadas().empty());
    Pasos(1);
    ASSERT_EQ(objetivo->DarOleadas().size(), 1u);
    CTacticaAtaqueFrontalFort* asalto = Asalto(0);
    ASSERT_NE(asalto, nullptr);
    EXPECT_EQ(asalto->DarIndiceFortaleza(), 0);
    const std::vector<int32_t> tropas = TropasAsalto(asalto);
    ASSERT_EQ(tropas.size(), 4u);
    EXPECT_EQ(objetivo->DarReserva().size(), 1u);
    int enEspera = 0;
    for (const auto& grupo : objetivo->DarGruposEspera().DarGrupos()) {
        // Groups are counted by whether they hold troops, so one that was emptied and stays in the
        // list does not matter.
        enEspera += grupo->TieneTropas() ? 1 : 0;
    }
    EXPECT_EQ(enEspera, 1);
    ASSERT_EQ(asalto->DarDatosTropas().DarNumElementos(), 2);
    EXPECT_EQ(asalto->DarDatosTropas().DarCabeza()->elemento.primero,
              BuscarDefUnidad("ESCALA_ROMANA"));
    EXPECT_EQ(asalto->DarDatosTropas().DarCabeza()->siguiente->elemento.primero,
              BuscarDefUnidad("TORRE_ASALTO_ROMANA"));
    EXPECT_TRUE(objetivo->DarComposicion()->DarSeleccion().empty());

    // A troop split off a wave's troop is awaited by the wave; the troop manager gives it to
    // the objective, and it joins the wave, not the reserve.
    CTropa* nueva = Legionarios(30.0f, 12.0f);
    // The list names the troop that split first and the new one after it; the count passed along
    // has to match its length.
    const std::vector<int32_t> derivadas = {tropas.front(), nueva->DarHandle()};
    asalto->TropasDerivadas(tropas.front(), 2, derivadas.data());
    EXPECT_TRUE(objetivo->TieneTropa(nueva->DarHandle()));
    EXPECT_TRUE(EnAsalto(asalto, nueva));
    EXPECT_FALSE(asalto->EsTropaPendiente(nueva->DarHandle()));
    EXPECT_FALSE(EnReserva(nueva));
}

TEST_F(ObjetivoOleadasFortalezaTest, TheRecordLoadsAsItWasSavedAndRefusesDamage) {
    for (int i = 0; i < 3; i++) {
        Reserva(8.0f + 11.0f * static_cast<float>(i), 10.0f);
    }
    CTropa* asaltante = Legionarios(20.0f, 20.0f);
    mundo.DarDatosIA()->DarRegistroGrupos().PonerTropaEnGrupo(asaltante, "Asalto");
    ASSERT_EQ(Param({"OleadaScriptada", "Asalto", 0.0f, 0.0f, 31.5f, 24.0f}), 0);
    // A wait of 3 seconds is 45 steps, so after the two steps below the scripted wave is out and
    // this one is still counting: the record is taken halfway through a sequence.
    ASSERT_EQ(Oleada("AtaquePuerta", 2, 3, 3), 0);
    ASSERT_EQ(Param({"GrupoFuente", "Asalto"}), 0);
    ASSERT_EQ(Param({"MantenerDefensivo", true}), 0);
    ASSERT_EQ(Param({"MaxNumOleadas", 2.0f}), 0);
    Pasos(2);
    ASSERT_EQ(objetivo->DarOleadas().size(), 1u);
    ASSERT_FALSE(objetivo->DarGruposEspera().DarGrupos().empty());

    const prueba::TBytesArchivo bytes = Guardar(objetivo.get());
    ASSERT_EQ(Cargar(bytes), 0);
    EXPECT_TRUE(Leido()->EstaActivo());
    EXPECT_EQ(Leido()->DarDefOleadas().size(), 2u);
    EXPECT_STREQ(Leido()->DarDefOleadas()[0]->grupo, "Asalto");
    EXPECT_EQ(Leido()->DarDefOleadas()[1]->clase, OLEADA_ATAQUE_PUERTA);
    EXPECT_EQ(Leido()->DarOleadas().size(), 1u);
    EXPECT_EQ(Leido()->DarReserva(), objetivo->DarReserva());
    EXPECT_EQ(Leido()->DarMaxNumOleadas(), 2);
    EXPECT_TRUE(Leido()->DarMantenerDefensivo());
    // Saving the loaded copy again must give the same bytes, which also covers saved fields that
    // have no check of their own above.
    EXPECT_EQ(Guardar(Leido()), bytes);

    // Cut short, or with a wave of a tactic type nobody makes: refused, nothing kept.
    prueba::TBytesArchivo corto(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
    EXPECT_EQ(Cargar(corto), 1);
    EXPECT_TRUE(Leido()->DarDefOleadas().empty());
    EXPECT_TRUE(Leido()->DarOleadas().empty());
    EXPECT_TRUE(Leido()->DarGruposEspera().DarGrupos().empty());
    // A 1 followed by the tactic's type as four bytes, lowest first. The search has to find this
    // pattern exactly once, or the byte changed below could belong to something else.
    const uint8_t tipo[] = {1, TACTICA_ATAQUE_FRONTAL_FORT, 0, 0, 0};
    prueba::TBytesArchivo desconocido = bytes;
    const auto encontrado =
        std::search(desconocido.begin(), desconocido.end(), std::begin(tipo), std::end(tipo));
    ASSERT_NE(encontrado, desconocido.end());
    ASSERT_EQ(std::search(encontrado + 1, desconocido.end(), std::begin(tipo), std::end(tipo)),
              desconocido.end());
    *(encontrado + 1) = 99;
    EXPECT_EQ(Cargar(desconocido), 1);
    EXPECT_TRUE(Leido()->DarOleadas().empty());
    EXPECT_EQ(Leido()->DarComposicion(), nullptr);
    std::remove(ruta.c_str());
}
