// Sound emitters: play records and their masks, the world's music fades, the weather's ambience,
// impacts, and the saved block.

#include <cstdio>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Archivo.h"
#include "base/Fichero.h"
#include "defs/DefProyectil.h"
#include "tests/base/ArchivoPrueba.h"
#include "world/ContextoSerializacion.h"
#include "world/EmisorSonidos.h"
#include "world/IGestorSonidosJuego.h"
#include "world/ILluvia.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A sound manager that writes down every play and keeps each play's volume and state.
class CGestorGrabador : public IGestorSonidosJuego {
public:
    // Plays by name, by code and at a place all end in Nueva, so they share one log and one run of
    // handles. The leading word tells a test which of the three calls the emitter used.
    THandleSonido TocarNombre(const char* nombre, float volumen, uint8_t opcion1,
                              uint8_t opcion2) override {
        return Nueva("nombre " + std::string(nombre), volumen, opcion1, opcion2);
    }
    // The code is logged as a decimal number, which is why the music tests build their expected
    // text with std::to_string. This call takes no options, so its entries end in "00".
    THandleSonido TocarCodigo(uint32_t codigo, float volumen) override {
        return Nueva("codigo " + std::to_string(codigo), volumen, 0, 0);
    }
    THandleSonido TocarEnPosicion(const char* nombre, float x, float z, float volumen,
                                  uint8_t opcion1, uint8_t opcion2) override {
        // Coordinates are cut to whole numbers to keep the text exact: (3, 4) gives " en 3,4", and
        // 3.9 would also read as 3.
        std::string lugar = " en " + std::to_string(int(x)) + "," + std::to_string(int(z));
        return Nueva("posicion " + std::string(nombre) + lugar, volumen, opcion1, opcion2);
    }
    // Writes into the map that Nueva fills at the start of a play, so a lookup gives the latest
    // volume of that handle, not its first.
    void PonerVolumen(THandleSonido sonido, float volumen) override { volumenes[sonido] = volumen; }
    void PonerPosicion(THandleSonido, float, float) override {}
    // No play ever ends by itself here, so a sound counts as over only once the emitter stops it.
    bool HaTerminado(THandleSonido) const override { return false; }
    // Stopped and paused handles pile up and are never taken out. Handles aren't reused, so
    // finding one here means it was stopped at some time in the test, not necessarily by the last
    // call.
    void Parar(THandleSonido sonido) override { parados.insert(sonido); }
    void Pausar(THandleSonido sonido) override { pausados.insert(sonido); }
    void PonerPausa(bool) override {}
    void PararTodos() override {}
    void IniciarSonidoAmbiente(const TSonidoAmbiente&) override {}
    void Actualizar(uint32_t) override {}
    void DibujarEstadisticas(IRenderContext*) override {}

    // What was played, in order: "<kind> <name or code> [en x,z] <options>".
    std::vector<std::string> tocados;
    std::map<THandleSonido, float> volumenes;
    std::set<THandleSonido> parados;
    std::set<THandleSonido> pausados;

private:
    // The two options are joined without a space: 1 and 0 give "10". Adding ABCD at (3, 4) with
    // volume 0.5 as the first play logs "posicion ABCD en 3,4 10", stores volumenes[1] = 0.5 and
    // returns 1.
    THandleSonido Nueva(const std::string& que, float volumen, uint8_t opcion1, uint8_t opcion2) {
        tocados.push_back(que + " " + std::to_string(opcion1) + std::to_string(opcion2));
        volumenes[++ultimo] = volumen;
        return ultimo;
    }

    // Raised before use, so the first play gets 1 and 0 stays free to mean "no sound", as the
    // tests expect of an emitter's empty handle.
    THandleSonido ultimo = 0;
};

// Weather set by hand: a test changes the fields between ticks and the emitter reads them through
// the interface.
class CLluviaPrueba : public ILluvia {
public:
    float DarIntensidad() const override { return intensidad; }
    int32_t DarTipo() const override { return tipo; }
    // Reading the thunder uses it up: the flag is cleared before returning, so one flash set by a
    // test is reported to one caller only.
    bool TomarTrueno() override {
        bool hubo = trueno;
        trueno = false;
        return hubo;
    }

    float intensidad = 0.0f;
    int32_t tipo = 0;
    bool trueno = false;
};

constexpr uint32_t kMusica = CodigoSonido("MUS1");
constexpr uint32_t kBatalla = CodigoSonido("BAT1");

// Plugs the recording manager in as the game's sound service around each test. The service is
// global, so it must be unplugged before the manager, a member here, is destroyed.
class EmisorSonidosTest : public ::testing::Test {
protected:
    void SetUp() override { PonerServicioSonidosJuego(&gestor); }
    void TearDown() override { PonerServicioSonidosJuego(nullptr); }

    CGestorGrabador gestor;
};

// --- play records ---

TEST_F(EmisorSonidosTest, RecordsPlayAtTheirPositionOnlyWhenAskedAndKeepTheirPlay) {
    CEmisorSonidos emisor;
    emisor.Init();
    // The results 1 and 2 follow the records added, not the sounds played: the second record isn't
    // asked to play and still gives 2.
    EXPECT_EQ(emisor.AnyadirSonido(CodigoSonido("ABCD"), CrearVector2D(3, 4), 7, 0x1, true, 0.5f),
              1);
    EXPECT_EQ(emisor.AnyadirSonido(CodigoSonido("EFGH"), CrearVector2D(0, 0), 8, 0x2, false, 1.0f),
              2);
    // Exactly one entry shows that the record added with false made no sound.
    EXPECT_EQ(gestor.tocados, std::vector<std::string>{"posicion ABCD en 3,4 10"});
    EXPECT_EQ(gestor.volumenes[1], 0.5f);
    TRegistroSonido* primero = emisor.DarRegistros().DarCabeza()->elemento;
    TRegistroSonido* segundo = emisor.DarRegistros().DarCabeza()->siguiente->elemento;
    // A record holds the handle of its own play; one that hasn't played has handle 0 and its
    // playing mark at 0.
    EXPECT_EQ(primero->sonido, 1u);
    EXPECT_NE(primero->reproduciendo, 0);
    EXPECT_EQ(segundo->sonido, 0u);
    EXPECT_EQ(segundo->reproduciendo, 0);

    // The place comes from this call, not from the (0, 0) given when the record was added. It is
    // the second play, so its handle is 2.
    emisor.ReproducirRegistro(segundo, CrearVector2D(5, 6));
    EXPECT_EQ(gestor.tocados.back(), "posicion EFGH en 5,6 10");
    EXPECT_EQ(gestor.volumenes[2], 1.0f);
    EXPECT_EQ(segundo->sonido, 2u);
    EXPECT_NE(segundo->reproduciendo, 0);
}

TEST_F(EmisorSonidosTest, MasksPickTheRecordsThatStopAndTheRestKeepTheirOrder) {
    CEmisorSonidos emisor;
    emisor.Init();
    // Each record is played as it is added, so the handles 1 to 4 belong to the masks 0x1, 0x2,
    // 0x3 and 0x4. The mask is also passed as the value, to tell later which records are left.
    const int32_t mascaras[] = {0x1, 0x2, 0x3, 0x4};
    for (int32_t mascara : mascaras) {
        emisor.AnyadirSonido(CodigoSonido("ABCD"), CrearVector2D(0, 0), mascara, mascara, true,
                             1.0f);
    }
    // A mask matches a record when they share a bit, so 0 matches none, 0x4 finds the last record
    // and 0x8 finds nothing.
    EXPECT_FALSE(emisor.HaySonido(0));
    EXPECT_TRUE(emisor.HaySonido(0x4));
    EXPECT_FALSE(emisor.HaySonido(0x8));

    emisor.QuitarSonidos(0);
    EXPECT_EQ(emisor.DarRegistros().DarNumElementos(), 4) << "a mask of 0 removes nothing";
    emisor.QuitarSonidos(0x2);
    // 0x2 shares a bit with 0x2 and with 0x3 (0x1 + 0x2), so the second and third sounds stop.
    EXPECT_EQ(gestor.parados, (std::set<THandleSonido>{2, 3}));
    std::vector<int32_t> quedan;
    for (auto* nodo = emisor.DarRegistros().DarCabeza(); nodo; nodo = nodo->siguiente) {
        quedan.push_back(nodo->elemento->valor);
    }
    EXPECT_EQ(quedan, (std::vector<int32_t>{0x1, 0x4}));

    emisor.QuitarTodos();
    EXPECT_EQ(emisor.DarRegistros().DarNumElementos(), 0);
    // Only 1 and 4 are stopped by this call; 2 and 3 are still in the set from the removal by
    // mask.
    EXPECT_EQ(gestor.parados, (std::set<THandleSonido>{1, 2, 3, 4}));
}

TEST_F(EmisorSonidosTest, EndingFreesTheRecordsButLeavesTheirSoundsPlaying) {
    CEmisorSonidos emisor;
    emisor.Init();
    emisor.AnyadirSonido(CodigoSonido("ABCD"), CrearVector2D(0, 0), 0, 1, true, 1.0f);
    emisor.End();
    EXPECT_FALSE(emisor.EstaInicializado());
    EXPECT_EQ(emisor.DarRegistros().DarNumElementos(), 0);
    EXPECT_TRUE(gestor.parados.empty());
    // An ended emitter can be initialised again and takes the plugged manager once more.
    emisor.Init();
    EXPECT_EQ(emisor.DarGestor(), &gestor);
}

// --- the world's music ---

class EmisorMundoTest : public EmisorSonidosTest {
protected:
    // The base goes first so that the manager is plugged in before the emitter starts. The music
    // is played first and gets handle 1, the battle music handle 2; other tests count on those
    // numbers.
    void SetUp() override {
        EmisorSonidosTest::SetUp();
        emisor.Init(nullptr);
        emisor.PonerMusica(kMusica, 1.0f);
        emisor.PonerMusicaBatalla(kBatalla, 0.0f);
    }
    // Ticks until the state is reached (at most a few hundred); the states it passed into.
    std::vector<int32_t> AvanzarHasta(int32_t estado) {
        // The state at the call is not listed, only later ones, so asking for the current state
        // returns an empty list without a tick.
        std::vector<int32_t> pasados;
        int32_t anterior = emisor.DarEstadoMusica();
        // The limit keeps a state that is never reached from hanging the test; the caller then
        // sees a wrong list or state.
        for (int i = 0; i < 1000 && emisor.DarEstadoMusica() != estado; i++) {
            emisor.Actualizar();
            if (emisor.DarEstadoMusica() != anterior) {
                anterior = emisor.DarEstadoMusica();
                pasados.push_back(anterior);
            }
        }
        return pasados;
    }
    // Read from the track each time, because setting a track again gives it a new handle.
    THandleSonido SonidoMusica() const { return emisor.DarPistaMusica().sonido; }
    THandleSonido SonidoBatalla() const { return emisor.DarPistaBatalla().sonido; }

    CEmisorSonidosMundo emisor;
};

TEST_F(EmisorMundoTest, TheTracksStartPlayingAndASilentOneIsPausedAtOnce) {
    EXPECT_EQ(gestor.tocados,
              (std::vector<std::string>{"codigo " + std::to_string(kMusica) + " 00",
                                        "codigo " + std::to_string(kBatalla) + " 00"}));
    EXPECT_FALSE(gestor.pausados.count(SonidoMusica()));
    EXPECT_TRUE(gestor.pausados.count(SonidoBatalla()));
    // Kept before the track is set again, since the emitter then forgets this handle.
    THandleSonido anterior = SonidoMusica();
    emisor.PonerMusica(kMusica, 0.5f);
    EXPECT_TRUE(gestor.parados.count(anterior)) << "the track that sounded is stopped first";
    emisor.PonerMusica(0, 0.7f);
    EXPECT_EQ(SonidoMusica(), 0u);
    EXPECT_EQ(emisor.DarPistaMusica().volumen, 0.7f) << "no code: only the volume is kept";
}

TEST_F(EmisorMundoTest, ABattleInSilenceBringsTheBattleMusicInAndFadesTheMusicOut) {
    emisor.AvisarBatalla();
    EXPECT_EQ(emisor.DarEstadoMusica(), MUSICA_BATALLA_EMPIEZA);
    EXPECT_EQ(emisor.DarTicksDesdeBatalla(), 0);
    // The starting state, MUSICA_BATALLA_EMPIEZA, isn't in the list. The battle music comes up
    // first and only then does the music go down.
    EXPECT_EQ(AvanzarHasta(MUSICA_BATALLA),
              (std::vector<int32_t>{MUSICA_APAGANDO, MUSICA_BATALLA}));
    EXPECT_EQ(gestor.volumenes[SonidoBatalla()], 1.0f);
    EXPECT_EQ(gestor.volumenes[SonidoMusica()], 0.0f);
    EXPECT_TRUE(gestor.pausados.count(SonidoMusica()));
    // Both fades finish before the quiet count reaches its limit, so a single notice is enough to
    // arrive at full battle music.
    EXPECT_LT(emisor.DarTicksDesdeBatalla(), kTicksFinBatalla);
}

TEST_F(EmisorMundoTest, QuietTicksFadeTheBattleMusicDownThenOutAndBringTheMusicBack) {
    emisor.AvisarBatalla();
    AvanzarHasta(MUSICA_BATALLA);
    EXPECT_EQ(AvanzarHasta(MUSICA_TRANQUILA),
              (std::vector<int32_t>{MUSICA_BATALLA_BAJANDO, MUSICA_VOLVIENDO, MUSICA_TRANQUILA}));
    // The count stops at its limit although the two fades that follow take more ticks. A load
    // relies on this bound and refuses a greater count.
    EXPECT_EQ(emisor.DarTicksDesdeBatalla(), kTicksFinBatalla);
    // The volume is checked in the track and in the manager, since the emitter keeps its own copy
    // and passes it on.
    EXPECT_EQ(emisor.DarPistaMusica().volumen, 1.0f);
    EXPECT_EQ(gestor.volumenes[SonidoMusica()], 1.0f);
    EXPECT_EQ(emisor.DarPistaBatalla().volumen, 0.0f);
    EXPECT_TRUE(gestor.pausados.count(SonidoBatalla()));
}

TEST_F(EmisorMundoTest, ANoticeMovesEachStateAsTheMachineSays) {
    // Only the last state of the path is used as the target; an empty path gives the notice
    // straight from the start.
    struct TCaso {
        std::vector<int32_t> camino;  // states to reach from the start, after one notice
        int32_t esperado;
    };
    const TCaso casos[] = {
        {{}, MUSICA_BATALLA_EMPIEZA},
        {{MUSICA_BATALLA_EMPIEZA}, MUSICA_BATALLA_EMPIEZA},
        {{MUSICA_APAGANDO}, MUSICA_APAGANDO},
        {{MUSICA_BATALLA}, MUSICA_BATALLA},
        {{MUSICA_BATALLA_BAJANDO}, MUSICA_BATALLA_OTRA_VEZ},
        {{MUSICA_VOLVIENDO}, MUSICA_BATALLA_OTRA_VEZ},
    };
    for (const TCaso& caso : casos) {
        // The cases share the fixture's emitter, so it is initialised again before each one.
        emisor.Init(nullptr);
        if (!caso.camino.empty()) {
            emisor.AvisarBatalla();
            AvanzarHasta(caso.camino.back());
        }
        emisor.AvisarBatalla();
        EXPECT_EQ(emisor.DarEstadoMusica(), caso.esperado);
        // A notice restarts the quiet count even where it leaves the state alone, as in
        // MUSICA_BATALLA, so continued fighting keeps the battle music on.
        EXPECT_EQ(emisor.DarTicksDesdeBatalla(), 0);
    }
}

TEST_F(EmisorMundoTest, BattleAgainRaisesTheBattleMusicThenFadesTheMusicOut) {
    emisor.AvisarBatalla();
    AvanzarHasta(MUSICA_VOLVIENDO);
    emisor.AvisarBatalla();
    // The notice during MUSICA_VOLVIENDO led to MUSICA_BATALLA_OTRA_VEZ, which is the starting
    // state here and so is not listed.
    EXPECT_EQ(AvanzarHasta(MUSICA_BATALLA),
              (std::vector<int32_t>{MUSICA_APAGANDO, MUSICA_BATALLA}));
    EXPECT_EQ(emisor.DarPistaBatalla().volumen, 1.0f);
}

TEST(EmisorMundoSinSonidoTest, TheMachineRunsWithoutAManagerOrBattleMusic) {
    CEmisorSonidosMundo emisor;
    // This test doesn't use the fixture, so no manager is plugged in. The states must then move on
    // the volumes kept in the tracks, not on answers from a manager.
    emisor.Init(nullptr);
    emisor.PonerMusica(kMusica, 1.0f);
    emisor.AvisarBatalla();
    // Enough ticks for the whole round: fade in, quiet wait, and fade back to the calm state.
    for (int i = 0; i < 400; i++) {
        emisor.Actualizar();
    }
    EXPECT_EQ(emisor.DarEstadoMusica(), MUSICA_TRANQUILA);
    EXPECT_EQ(emisor.DarPistaMusica().volumen, 1.0f);
    EXPECT_EQ(emisor.DarPistaBatalla().volumen, 0.0f);
}

TEST_F(EmisorMundoTest, EndingStopsBothTracksAndTheWeather) {
    CLluviaPrueba lluvia;
    lluvia.intensidad = 0.5f;
    emisor.PonerLluvia(&lluvia);
    // The ambience starts in a tick, not when the weather is plugged in, so one tick is needed
    // before there is a handle to check.
    emisor.Actualizar();
    THandleSonido clima = emisor.DarSonidoClima();
    ASSERT_NE(clima, 0u);
    emisor.End();
    EXPECT_EQ(gestor.parados, (std::set<THandleSonido>{1, 2, clima}));
    EXPECT_FALSE(emisor.EstaInicializado());
}

// --- weather and one-off sounds ---

TEST_F(EmisorMundoTest, TheWeatherPicksItsAmbienceByKindAndFollowsItsIntensity) {
    const struct {
        int32_t tipo;
        const char* sonido;
    } casos[] = {{1, "AVNT"}, {2, "AVND"}, {0, "ALLV"}, {7, "ALLV"}};
    for (const auto& caso : casos) {
        CLluviaPrueba lluvia;
        lluvia.tipo = caso.tipo;
        lluvia.intensidad = 0.4f;
        emisor.PonerLluvia(&lluvia);
        emisor.Actualizar();
        THandleSonido clima = emisor.DarSonidoClima();
        EXPECT_EQ(gestor.tocados.back(), "nombre " + std::string(caso.sonido) + " 00");
        EXPECT_EQ(gestor.volumenes[clima], 0.4f);
        lluvia.intensidad = 0.8f;
        emisor.Actualizar();
        EXPECT_EQ(emisor.DarSonidoClima(), clima) << "the same sound goes on";
        EXPECT_EQ(gestor.volumenes[clima], 0.8f);
        // Intensity 0 stops the sound and clears the handle, so the next case has to start a new
        // ambience of its own kind.
        lluvia.intensidad = 0.0f;
        emisor.Actualizar();
        EXPECT_EQ(emisor.DarSonidoClima(), 0u);
        EXPECT_TRUE(gestor.parados.count(clima));
    }
    // The weather objects were local to the loop, so the emitter must let go of the last one
    // before it ticks again.
    emisor.PonerLluvia(nullptr);
}

TEST_F(EmisorMundoTest, ThunderPlaysOnceAndNoWeatherLeavesTheAmbienceAlone) {
    CLluviaPrueba lluvia;
    lluvia.intensidad = 0.3f;
    emisor.PonerLluvia(&lluvia);
    emisor.Actualizar();
    THandleSonido clima = emisor.DarSonidoClima();
    lluvia.trueno = true;
    // Two ticks for one flash: the first takes the thunder and the second finds none, so "ARLM" is
    // logged once.
    emisor.Actualizar();
    emisor.Actualizar();
    EXPECT_EQ(std::count(gestor.tocados.begin(), gestor.tocados.end(), "nombre ARLM 00"), 1);
    emisor.PonerLluvia(nullptr);
    emisor.Actualizar();
    EXPECT_EQ(emisor.DarSonidoClima(), clima) << "without weather nothing is changed or stopped";
    EXPECT_FALSE(gestor.parados.count(clima));
}

TEST_F(EmisorMundoTest, ImpactsSoundByProjectileKindWhenTheProjectileAsksForIt) {
    const struct {
        int32_t tipo;
        const char* sonido;
    } casos[] = {
        {TIPO_FLECHA, "PFGL"},       {TIPO_FLECHA_BALLESTA, "PFBG"},
        {TIPO_FLECHA_FUEGO, "PFFG"}, {TIPO_PIEDRA_CATAPULTA, "PPCG"},
        {TIPO_PILUM, "PPLG"},        {TIPO_FRANCISCA, "PFRG"},
        {TIPO_RED, "PRDG"},          {TIPO_PIEDRA_HONDERO, "PPHG"},
    };
    for (const auto& caso : casos) {
        // Clearing the log leaves the handle count running; only the text is compared here.
        gestor.tocados.clear();
        emisor.ReproducirImpacto(0x1, caso.tipo, CrearVector2D(7, 9));
        EXPECT_EQ(gestor.tocados,
                  std::vector<std::string>{"posicion " + std::string(caso.sonido) + " en 7,9 10"});
    }
    gestor.tocados.clear();
    // The two silent cases differ: here bit 0 is set but the kind has no sound, while the arrow
    // below has a sound but 0x2 lacks bit 0.
    emisor.ReproducirImpacto(0x1, TIPO_BOLEADORA, CrearVector2D(7, 9));
    emisor.ReproducirImpacto(0x2, TIPO_FLECHA, CrearVector2D(7, 9));
    EXPECT_TRUE(gestor.tocados.empty()) << "bolas, and a projectile without bit 0, are silent";

    // Water takes only a place: no kind or mask decides whether it sounds.
    emisor.ReproducirAgua(CrearVector2D(1, 2));
    EXPECT_EQ(gestor.tocados, std::vector<std::string>{"posicion EOAG en 1,2 10"});
}

// --- saved block ---

using prueba::Pasar;
using prueba::Leer;
using prueba::Escribir;
using prueba::Anyadir32;

std::string Ruta(const char* nombre) {
    return prueba::RutaTemporal("emisor", nombre);
}

// Saves and loads through a real file. Serializar serves both directions, and the flag given to
// Pasar chooses whether the file is written or read.
class GuardadoEmisorTest : public EmisorMundoTest {
protected:
    void TearDown() override {
        // The file goes first, then the base unplugs the manager.
        std::remove(ruta.c_str());
        EmisorMundoTest::TearDown();
    }
    int Guardar(CEmisorSonidos* e) {
        return Pasar(ruta, true, [&](CArchivo* a) { return e->Serializar(a, &contexto); });
    }
    int Cargar(CEmisorSonidos* e) {
        return Pasar(ruta, false, [&](CArchivo* a) { return e->Serializar(a, &contexto); });
    }

    CContextoSerializacion contexto;
    std::string ruta = Ruta("emisor.sav");
};

TEST_F(GuardadoEmisorTest, RecordsTravelAsCodeValueAndMaskAndLoadSilent) {
    CEmisorSonidos original;
    original.Init();
    original.PonerValor(42);
    original.AnyadirSonido(CodigoSonido("ABCD"), CrearVector2D(0, 0), 5, 0x3, true, 1.0f);
    original.AnyadirSonido(CodigoSonido("EFGH"), CrearVector2D(0, 0), -1, 0x10, false, 1.0f);
    ASSERT_EQ(Guardar(&original), 0);
    // The block is 32-bit words: value, record count, then code, value and mask for each record.
    // Two records make 2 + 2 x 3 = 8 words, or 32 bytes; place, volume and handle are not saved.
    TBytes esperado;
    Anyadir32(&esperado, 42);
    Anyadir32(&esperado, 2);
    for (uint32_t valor :
         {CodigoSonido("ABCD"), 5u, 0x3u, CodigoSonido("EFGH"), 0xFFFFFFFFu, 0x10u}) {
        Anyadir32(&esperado, valor);
    }
    EXPECT_EQ(Leer(ruta), esperado);

    // Left without Init on purpose of the check below: loading alone must initialise the emitter
    // and find the manager. The old record must be gone afterwards.
    CEmisorSonidos leido;
    leido.AnyadirSonido(CodigoSonido("OLD!"), CrearVector2D(0, 0), 0, 1, false, 1.0f);
    ASSERT_EQ(Cargar(&leido), 0);
    EXPECT_TRUE(leido.EstaInicializado());
    EXPECT_EQ(leido.DarGestor(), &gestor);
    EXPECT_EQ(leido.DarValor(), 42);
    ASSERT_EQ(leido.DarRegistros().DarNumElementos(), 2) << "the list is emptied first";
    const TRegistroSonido* segundo = leido.DarRegistros().DarCabeza()->siguiente->elemento;
    EXPECT_EQ(segundo->codigo, CodigoSonido("EFGH"));
    EXPECT_EQ(segundo->valor, -1);
    EXPECT_EQ(segundo->mascara, 0x10);
    EXPECT_EQ(segundo->sonido, 0u);
    EXPECT_EQ(segundo->reproduciendo, 0);
}

TEST_F(GuardadoEmisorTest, ALoadRestartsBothTracksAtTheirSavedVolumes) {
    emisor.AvisarBatalla();
    AvanzarHasta(MUSICA_BATALLA);
    // Some more ticks inside the battle, so the saved quiet count is one from the middle of the
    // state.
    for (int i = 0; i < 20; i++) {
        emisor.Actualizar();
    }
    ASSERT_EQ(Guardar(&emisor), 0);
    TBytes primero = Leer(ruta);

    CEmisorSonidosMundo leido;
    leido.Init(nullptr);
    // Drops the plays made by the fixture, leaving only those the load itself starts.
    gestor.tocados.clear();
    ASSERT_EQ(Cargar(&leido), 0);
    EXPECT_EQ(leido.DarEstadoMusica(), MUSICA_BATALLA);
    EXPECT_EQ(leido.DarTicksDesdeBatalla(), emisor.DarTicksDesdeBatalla());
    EXPECT_EQ(gestor.tocados,
              (std::vector<std::string>{"codigo " + std::to_string(kMusica) + " 00",
                                        "codigo " + std::to_string(kBatalla) + " 00"}));
    EXPECT_EQ(gestor.volumenes[leido.DarPistaBatalla().sonido], 1.0f);
    EXPECT_EQ(gestor.volumenes[leido.DarPistaMusica().sonido], 0.0f);
    EXPECT_TRUE(gestor.pausados.count(leido.DarPistaMusica().sonido)) << "paused at 0";
    EXPECT_FALSE(gestor.pausados.count(leido.DarPistaBatalla().sonido));

    // The same file is written over, which is why its first bytes were read earlier. Equal bytes
    // show that a load and a save lose nothing.
    ASSERT_EQ(Guardar(&leido), 0);
    EXPECT_EQ(Leer(ruta), primero);
}

TEST_F(GuardadoEmisorTest, ALyingCountOrAStateTheMachineCannotBeInFails) {
    ASSERT_EQ(Guardar(&emisor), 0);
    const TBytes bueno = Leer(ruta);
    // Byte offsets: the emitter's value is at 0, the count at 4, then ticks and state. They hold
    // because this emitter has no records; each record would push ticks and state 12 bytes
    // further.
    const size_t kCuenta = 4;
    const size_t kTicks = 8;
    const size_t kEstado = 12;
    const struct {
        const char* caso;
        size_t posicion;
        uint32_t valor;
    } casos[] = {
        {"a record count past the end", kCuenta, 1000},
        {"a negative record count", kCuenta, 0xFFFFFFFFu},
        {"a state above 6", kEstado, 7},
        {"a negative state", kEstado, 0xFFFFFFFFu},
        {"ticks beyond the end of a battle", kTicks, kTicksFinBatalla + 1},
    };
    for (const auto& caso : casos) {
        // Starts from the good bytes each time, so one field alone is wrong and must cause the
        // failure.
        TBytes malo = bueno;
        for (int i = 0; i < 4; i++) {
            // Lowest byte first: 1000 is 0x3E8 and is written as E8 03 00 00.
            malo[caso.posicion + i] = static_cast<uint8_t>(caso.valor >> (8 * i));
        }
        Escribir(ruta, malo);
        CEmisorSonidosMundo leido;
        leido.Init(nullptr);
        EXPECT_EQ(Cargar(&leido), 1) << caso.caso;
    }
    // Two bytes short, so the last field can't be read whole and the load must fail instead of
    // accepting part of it.
    Escribir(ruta, TBytes(bueno.begin(), bueno.end() - 2));
    CEmisorSonidosMundo corto;
    EXPECT_EQ(Cargar(&corto), 1) << "a cut block";
}

}  // namespace
