/*
 * Exercises the game sound manager through files written to disk and a device whose output the
 * tests mix by hand. The fixture writes small WAV files and a definitions file, and a test then
 * starts the manager, requests sounds by name and keeps the returned handles. Through a handle it
 * asks whether the play has ended, whether it holds a voice, and at what volume and position. A
 * play and its voice are separate: a play can live on without a voice and get one back in a later
 * update. Logic time moves with Actualizar and audio time with the mixing calls, so waits, fades
 * and sample ends are reached in exact steps.
 */
#include "app/GestorSonidosJuego.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/EntornoSonidosJuego.h"
#include "app/TextoDebug.h"
#include "sound/CacheADPCM.h"
#include "sound/GestorSonidos.h"
#include "sound/SoundChannel.h"
#include "sound/SoundDevice.h"

namespace {

using prueba::EsperarQue;

// Every play at (0, 0) sits on the listener: no attenuation, so its computed volume follows from
// the volumes alone.
constexpr const char* kDefiniciones = R"({
*SONIDO { *NOMBRE "EFEC" *FICHERO "largo.wav" *POLIFONIA 20 }
*SONIDO { *NOMBRE "EFE2" *FICHERO "largo.wav" *POLIFONIA 20 }
*SONIDO { *NOMBRE "CORT" *FICHERO "largo.wav" *FLAG FLAG_SONIDO_CORTO *POLIFONIA 2 }
*SONIDO { *NOMBRE "ACKS" *FICHERO "corto.wav" *FLAG FLAG_ACK *TIPO TIPO_VOZ }
*SONIDO { *NOMBRE "VOZL" *FICHERO "largo.wav" *TIPO TIPO_VOZ }
*SONIDO { *NOMBRE "FADE" *FICHERO "bucle.wav" *FLAG FLAG_LOOP *FLAG FLAG_FADE_OUT }
*SONIDO { *NOMBRE "AMBI" *FICHERO "bucle.wav" *TIPO TIPO_AMBIENTE *FLAG FLAG_LOOP
          *FLAG FLAG_POS_INICIO_ALEATORIA *TIEMPO_ESPERA_MIN 1 *TIEMPO_ESPERA_MAX 1 }
*SONIDO { *NOMBRE "MUSI" *FICHERO "bucle.wav" *TIPO TIPO_MUSICA *FLAG FLAG_LOOP
          *FLAG FLAG_SIN_LOCALIZACION *POLIFONIA 20 }
*SONIDO { *NOMBRE "TRAN" *FICHERO "largo.wav" *TRANSPOSE_MAX 2 *POLIFONIA 20 }
*SONIDO { *NOMBRE "BAJA" *FICHERO "largo.wav" *FLAG FLAG_PRIORIDAD_BAJA }
*SONIDO { *NOMBRE "POLI" *FICHERO "largo.wav" *POLIFONIA 1 }
*SONIDO { *NOMBRE "STRM" *FICHERO "largo.wav" *FLAG FLAG_STREAM }
*SONIDO { *NOMBRE "NOGG" *FICHERO "musica.ogg" *FLAG FLAG_STREAM }
*SONIDO { *NOMBRE "NADA" *FICHERO "noesta.wav" }
*SONIDO { *NOMBRE "SEGU" *FICHERO "corto.wav" *FICHERO "bucle.wav"
          *FLAG FLAG_LOOP_ENTRE_SAMPLES *TIEMPO_ESPERA_MIN 1 *TIEMPO_ESPERA_MAX 1 }
*SONIDO { *NOMBRE "DOBL" *FICHERO "corto.wav" *FICHERO "largo.wav" }
*SONIDO { *NOMBRE "INTF" *FICHERO "corto.wav" *FLAG FLAG_SIN_LOCALIZACION *TIPO TIPO_INTERFAZ }
*SONIDO { *NOMBRE "LIMI" *FICHERO "largo.wav" *FLAG FLAG_LIMITAR_DISTANCIA_MAX }
*SONIDO { *NOMBRE "GEN1" *FICHERO "gen1.wav" *FICHERO "gen2.wav" *FLAG FLAG_GENERICO }
*SONIDO { *NOMBRE "GENS" *FICHERO "stream.wav" *FLAG FLAG_GENERICO *FLAG FLAG_STREAM }
*SONIDO { *NOMBRE "ADPC" *FICHERO "adpcm.wav" }
}
)";

// At 22050 frames per second these last 20 ms, 1 s and 200 ms. The short one can be mixed to its
// end while a long one started with it is still playing, which the tests on finished voices rely
// on.
constexpr uint32_t kFramesCorto = 441;
constexpr uint32_t kFramesLargo = 22050;
constexpr uint32_t kFramesBucle = 4410;

// Leaves the manager stopped after SetUp, so a test can still remove a file or choose another
// device before it starts the manager.
class GestorSonidos : public prueba::EntornoSonidosJuego {
protected:
    void SetUp() override {
        // The base goes first because the writes below use what it prepares. The definitions must
        // be on disk before Init, which fails without them.
        prueba::EntornoSonidosJuego::SetUp();
        Escribir("Sound\\corto.wav", prueba::WavMono(kFramesCorto));
        Escribir("Sound\\largo.wav", prueba::WavMono(kFramesLargo));
        Escribir("Sound\\bucle.wav", prueba::WavMono(kFramesBucle, true));
        Escribir("Sound\\stream.wav", prueba::WavMono(kFramesCorto));
        Escribir("Sound\\gen1.wav", prueba::WavMono(kFramesCorto));
        Escribir("Sound\\gen2.wav", prueba::WavMono(kFramesCorto));
        // The data is two blocks of 256 bytes, which the duration test counts as 2 * 505 frames.
        Escribir("Sound\\adpcm.wav", prueba::WavADPCM(1, 22050, 256, std::string(512, '\0')));
        EscribirDefiniciones(kDefiniciones);
    }

    // A failed ASSERT in a helper returns from the helper alone, so the test body would carry on
    // after a failed start.
    void Arrancar() { ASSERT_EQ(gestor.Init(dispositivo), 0); }
    // A handle comes back even when the request is refused, so a test has to ask HaTerminado or
    // Voz to learn what became of the play.
    uint32_t Tocar(const char* nombre, float volumen = 1.0f) {
        return gestor.TocarNombre(nombre, volumen, 0, 0);
    }
    // Null covers two cases: no play with this handle, or a play that has no voice at the moment.
    // Tests that must tell them apart also check HaTerminado.
    TCanalSonido* Canal(uint32_t handle) const {
        const TSonidoActivo* sonido = gestor.BuscarPorHandle(handle);
        return sonido != nullptr ? sonido->canal : nullptr;
    }
    // The path is the one the manager builds, folder included, such as "Sound\\largo.wav", and not
    // the bare name written in the definitions.
    bool Cargado(const char* ruta) const {
        return gestor.DarGestorSonidos()->EstaCargadoSoundBuffer(ruta);
    }
    // Waits until the background loader has loaded the path.
    bool EsperarCarga(const char* ruta) const {
        return EsperarQue([&] { return Cargado(ruta); });
    }
};

// ---- Placement ----

struct TCasoLugar {
    const char* nombre;
    const char* sonido;
    // No point means a sound without a place, one point a fixed place, and two a line that sounds
    // from its point nearest to the listener.
    std::vector<TPuntoSonido> puntos;
    // Hundredths of a decibel, with 0 as full volume and negative values below it.
    int32_t volumen;
    // Positive to the right of the listener and negative to the left.
    int32_t pan;
    // The defaults put the listener at the origin, unturned and with the type at full volume, so a
    // case names just what it changes.
    TPuntoSonido oyente = {};
    float angulo = 0.0f;
    float volumenTipo = 1.0f;
};

// GoogleTest finds this by argument lookup and prints the case by name in its messages; without it
// the struct would appear as raw bytes.
void PrintTo(const TCasoLugar& caso, std::ostream* os) {
    *os << caso.nombre;
}

// WithParamInterface adds the parameter to a fixture that is already a test class, so the cases
// run with the same files and manager as the other tests.
class Colocacion : public GestorSonidos, public testing::WithParamInterface<TCasoLugar> {};

TEST_P(Colocacion, VolumeAndPanFollowDistanceAndSide) {
    const TCasoLugar& caso = GetParam();
    Arrancar();
    // The play is built by hand and never handed to the manager, so the result depends on the
    // placement sums alone and not on voices, polyphony or loading.
    TSonidoActivo sonido;
    sonido.entrada = gestor.BuscarDefinicion(caso.sonido);
    ASSERT_NE(sonido.entrada, nullptr);
    for (const TPuntoSonido& punto : caso.puntos) {
        ASSERT_EQ(sonido.posiciones.Insertar(punto, -1), 0);
    }
    gestor.PonerPosicionOyente(caso.oyente.x, caso.oyente.z);
    gestor.PonerAnguloOyente(caso.angulo);
    // The type is taken from the definition, so a case scales the volume of whichever type its
    // sound has.
    gestor.PonerVolumenTipo(sonido.entrada->definicion->tipo, caso.volumenTipo);
    gestor.CalcularVolumenPan(sonido);
    EXPECT_EQ(sonido.volumenCalculado, caso.volumen);
    EXPECT_EQ(sonido.panCalculado, caso.pan);
}

// Pan is 50 per unit to the side, held at 5000: 10 units give 500, 28.5 give 1425, and 200 would
// give 10000 but stay at 5000. Capping the distance softens the volume, -374 against -777, yet
// leaves the pan at 500. A listener at (5, 5) hears (15, 5) as 10 units to the right, and a
// quarter turn brings a point ahead round to the right. The line from (-10, 10) to (10, 10) is
// nearest at (0, 10), hence centred. Half volume is 2000 * log10(0.5), or -602.
INSTANTIATE_TEST_SUITE_P(
    Casos, Colocacion,
    testing::Values(
        TCasoLugar{"TenUnitsRight", "EFEC", {{10, 0}}, -777, 500},
        TCasoLugar{"TenUnitsLeft", "EFEC", {{-10, 0}}, -777, -500},
        TCasoLugar{"AheadIsCentred", "EFEC", {{0, 10}}, -777, 0},
        TCasoLugar{"AnAcknowledgementIsCappedInDistance", "ACKS", {{10, 0}}, -374, 500},
        TCasoLugar{"ALimitedSoundIsCappedInDistance", "LIMI", {{10, 0}}, -374, 500},
        TCasoLugar{"JustInHearing", "EFEC", {{28.5f, 0}}, -5805, 1425},
        TCasoLugar{"JustOutOfHearing", "EFEC", {{28.6f, 0}}, kVolumenSilencio, 1430},
        TCasoLugar{"FarAwayIsFullyToItsSide", "EFEC", {{200, 0}}, kVolumenSilencio, 5000},
        TCasoLugar{"OnTheListener", "EFEC", {{0, 0}}, 0, 0},
        TCasoLugar{"ANonPlacedSoundIgnoresDistance", "INTF", {{10, 0}}, 0, 0},
        TCasoLugar{"NoPointsSoundsAsNonPlaced", "EFEC", {}, 0, 0},
        TCasoLugar{"TheListenerMoves", "EFEC", {{15, 5}}, -777, 500, {5, 5}},
        TCasoLugar{"TheListenerTurns", "EFEC", {{0, 10}}, -777, 500, {}, 1.5707964f},
        TCasoLugar{"APolylineSoundsFromItsNearestPoint", "EFEC", {{-10, 10}, {10, 10}}, -777, 0},
        TCasoLugar{"APolylineEndingOnTheListener", "EFEC", {{10, 0}, {0, 0}}, 0, 0},
        TCasoLugar{"TheTypeVolumeScales", "INTF", {}, -602, 0, {}, 0.0f, 0.5f}),
    [](const testing::TestParamInfo<TCasoLugar>& info) { return info.param.nombre; });

TEST_F(GestorSonidos, WhileTheGameIsMutedOnlyMusicAndInterfaceSound) {
    Arrancar();
    gestor.PonerVolumenTipo(TIPO_MUSICA, 0.5f);
    gestor.PonerSilencioJuego(true);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipoEfectivo(TIPO_MUSICA), 0.5f);
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipoEfectivo(TIPO_INTERFAZ), 1.0f);
    for (int32_t tipo : {TIPO_EFECTO, TIPO_AMBIENTE, TIPO_VOZ}) {
        EXPECT_FLOAT_EQ(gestor.DarVolumenTipoEfectivo(tipo), 0.0f) << tipo;
    }
    // The mute acts on the effective volume and leaves the stored one alone, so lifting it needs
    // no saved copy.
    EXPECT_FLOAT_EQ(gestor.DarVolumenTipo(TIPO_EFECTO), 1.0f);
    // A muted effect is still accepted. It lives at the silent volume without taking up a voice.
    const uint32_t efecto = Tocar("EFEC");
    ASSERT_FALSE(gestor.HaTerminado(efecto));
    EXPECT_EQ(gestor.BuscarPorHandle(efecto)->volumenCalculado, kVolumenSilencio);
    EXPECT_EQ(Voz(efecto), nullptr);
}

// ---- Durations ----

TEST(DuracionSample, IsComputedInSixtyFourBitsAndOneForAFormatWithoutFrames) {
    struct TCaso {
        int64_t bytes;
        int32_t canales;
        int32_t bits;
        int32_t frecuencia;
        int32_t milisegundos;
    };
    // 3000000 bytes times 1000 would overflow 32 bits. With 4 bytes a frame they are 750000
    // frames, which at 44100 Hz last 17006 ms, rounded down. No channels, less than a whole byte
    // per sample or no frequency gives 1 instead of a division by zero, while a valid format
    // without data gives 0.
    const TCaso casos[] = {
        {44100, 1, 16, 22050, 1000}, {3000000, 2, 16, 44100, 17006}, {22050, 1, 8, 22050, 1000},
        {44100, 0, 16, 22050, 1},    {44100, 1, 4, 22050, 1},        {44100, 1, 16, 0, 1},
        {0, 1, 16, 22050, 0},
    };
    for (const TCaso& c : casos) {
        EXPECT_EQ(DuracionMilisegundos(c.bytes, c.canales, c.bits, c.frecuencia), c.milisegundos)
            << c.bytes << " bytes, " << c.canales << " channels, " << c.bits << " bits, "
            << c.frecuencia << " Hz";
    }
}

TEST_F(GestorSonidos, TheDurationOfASampleIsReadFromItsHeader) {
    Arrancar();
    int32_t ms = 0;
    // The index follows the order of the *FICHERO entries: 1 is the long file, 22050 frames or
    // 1000 ms, and 0 the short one, 441 frames or 20 ms.
    ASSERT_EQ(gestor.DarDuracionSample("DOBL", &ms, 1), 0);
    EXPECT_EQ(ms, 1000);
    // An index past the last file gives the first.
    ASSERT_EQ(gestor.DarDuracionSample("DOBL", &ms, 7), 0);
    EXPECT_EQ(ms, 20);
    ASSERT_EQ(gestor.DarDuracion(CodigoDeNombre("EFEC"), &ms), 0);
    EXPECT_EQ(ms, 1000);
    // 512 bytes in blocks of 256: each block holds its header sample and 504 more.
    ASSERT_EQ(gestor.DarDuracionSample("ADPC", &ms, 0), 0);
    // 1010 frames at 22050 Hz are 45 ms once the integer division drops the remainder.
    EXPECT_EQ(ms, 2 * 505 * 1000 / 22050);
    // A definition whose file is missing and a name without a definition both report an error.
    EXPECT_NE(gestor.DarDuracionSample("NADA", &ms, 0), 0);
    EXPECT_NE(gestor.DarDuracionSample("XXXX", &ms, 0), 0);
    // Low quality reads the other folder, which holds none of them here.
    gestor.PonerBajaCalidad(true);
    EXPECT_STREQ(gestor.DarCarpeta(), "SoundLQ");
    EXPECT_NE(gestor.DarDuracionSample("DOBL", &ms, 0), 0);
}

// ---- Requests ----

TEST_F(GestorSonidos, RefusedRequestsTakeAHandleAndEndAtOnce) {
    Arrancar();
    const uint32_t desconocido = Tocar("XXXX");
    const uint32_t sinFichero = Tocar("NADA");
    const uint32_t oggSinCargador = Tocar("NOGG");
    gestor.PonerAcksDesactivados(true);
    const uint32_t ack = Tocar("ACKS");
    // Acknowledgements are allowed again before sound is switched off, so that each of the two
    // refusals has a single cause.
    gestor.PonerAcksDesactivados(false);
    gestor.PonerSonidoActivo(false);
    const uint32_t apagado = Tocar("EFEC");
    // The set drops repeats, so a size of five proves that no two refusals shared a handle.
    EXPECT_EQ(std::set<uint32_t>({desconocido, sinFichero, oggSinCargador, ack, apagado}).size(),
              5u);
    for (uint32_t handle : {desconocido, sinFichero, oggSinCargador, ack, apagado}) {
        // A refused handle reads as finished, so code that waits for a sound to end does not wait
        // for one that never began.
        EXPECT_TRUE(gestor.HaTerminado(handle)) << handle;
    }
    EXPECT_EQ(gestor.DarNumSonidos(), 0);
    EXPECT_EQ(gestor.DarNumCanales(), 0);
}

TEST_F(GestorSonidos, WithoutADeviceTheManagerStartsAndRefusesPlays) {
    ASSERT_EQ(gestor.Init(nullptr), 0);
    EXPECT_TRUE(gestor.EstaIniciado());
    EXPECT_TRUE(gestor.HaTerminado(Tocar("EFEC")));
    EXPECT_EQ(gestor.DarNumSonidos(), 0);
}

TEST_F(GestorSonidos, WithoutTheDefinitionsFileTheManagerDoesNotStart) {
    // SetUp has already written the file, so it is removed here, before Init looks for it.
    std::filesystem::remove(carpeta.Dentro("Def/DefSonidos.dat"));
    EXPECT_NE(gestor.Init(dispositivo), 0);
    EXPECT_FALSE(gestor.EstaIniciado());
    EXPECT_TRUE(escritorio.cajas.empty());
}

TEST_F(GestorSonidos, ASecondAcknowledgementIsRefusedWhileOnePlays) {
    Arrancar();
    const uint32_t primero = Tocar("ACKS");
    ASSERT_NE(Voz(primero), nullptr);
    const uint32_t segundo = Tocar("ACKS");
    EXPECT_TRUE(gestor.HaTerminado(segundo));
    EXPECT_FALSE(gestor.HaTerminado(primero));
    // Mixing brings the voice to its end, and the update after it lets the manager end the play
    // and free the way for the next acknowledgement.
    ASSERT_TRUE(MezclarHastaElFin(primero));
    Actualizar();
    EXPECT_TRUE(gestor.HaTerminado(primero));
    const uint32_t tercero = Tocar("ACKS");
    EXPECT_NE(Voz(tercero), nullptr);
}

TEST_F(GestorSonidos, AShortSoundAtFullPolyphonyCutsItsOldestCopy) {
    Arrancar();
    // The polyphony of this sound is 2, so the third request needs the place of the first. Being
    // short, the first ends outright instead of staying on without a voice.
    const uint32_t primero = Tocar("CORT");
    const uint32_t segundo = Tocar("CORT");
    const uint32_t tercero = Tocar("CORT");
    EXPECT_TRUE(gestor.HaTerminado(primero));
    EXPECT_NE(Voz(segundo), nullptr);
    EXPECT_NE(Voz(tercero), nullptr);
    EXPECT_EQ(gestor.DarNumCanales(), 2);
}

TEST_F(GestorSonidos, ALouderCopyTakesOverTheQuietestVoiceOfItsCode) {
    Arrancar();
    const uint32_t bajo = Tocar("POLI", 0.2f);
    CSoundChannel* voz = Voz(bajo);
    ASSERT_NE(voz, nullptr);
    const uint32_t alto = Tocar("POLI", 1.0f);
    // With a polyphony of 1 the same channel object passes to the louder play. The quieter one
    // loses its voice but does not end, so it may sound again later.
    EXPECT_EQ(Voz(alto), voz);
    EXPECT_EQ(Voz(bajo), nullptr);
    EXPECT_FALSE(gestor.HaTerminado(bajo));
    EXPECT_EQ(gestor.DarNumCanales(), 1);
    // A quieter one waits for its turn.
    const uint32_t otro = Tocar("POLI", 0.1f);
    EXPECT_EQ(Voz(otro), nullptr);
    EXPECT_FALSE(gestor.HaTerminado(otro));
}

TEST_F(GestorSonidos, TranspositionOneKeepsTheSampleRateAndTwoStaysWithinAnOctave) {
    Arrancar();
    const uint32_t fijo = Tocar("EFEC");
    ASSERT_NE(Voz(fijo), nullptr);
    // Without *TRANSPOSE_MAX the play runs at the rate of its file. A maximum of 2 allows from
    // half to double that rate, 11025 to 44100 Hz.
    EXPECT_EQ(Voz(fijo)->GetOriginalFrequency(), 22050u);
    EXPECT_EQ(Voz(fijo)->GetFrequency(), 22050);
    std::set<int32_t> frecuencias;
    for (int i = 0; i < 10; ++i) {
        CSoundChannel* voz = Voz(Tocar("TRAN"));
        ASSERT_NE(voz, nullptr);
        EXPECT_GE(voz->GetFrequency(), 11025);
        EXPECT_LE(voz->GetFrequency(), 44100);
        frecuencias.insert(voz->GetFrequency());
    }
    // The rates are drawn at random, so the check leaves room for some repeats among the ten.
    EXPECT_GT(frecuencias.size(), 5u);
}

TEST_F(GestorSonidos, AStreamPlaysFromItsFile) {
    Arrancar();
    const uint32_t stream = Tocar("STRM");
    ASSERT_NE(Canal(stream), nullptr);
    EXPECT_NE(Canal(stream)->stream, nullptr);
    EXPECT_NE(Canal(stream)->cargador, nullptr);
    // The mix is repeated until the sample value arrives, because the stream's loader need not
    // have data ready for the first block.
    EXPECT_TRUE(EsperarQue([&] { return Mezclar(64).back() == 1000; }));
}

// ---- The update ----

TEST_F(GestorSonidos, AVoiceLineDucksTheOtherSoundsAndTheyComeBack) {
    Arrancar();
    const uint32_t efecto = Tocar("EFEC");
    const uint32_t linea = Tocar("VOZL");
    int pasos = 0;
    // The fall from 1.0 to 0.3 in steps of at most 0.01 takes about 70 updates; float rounding may
    // add or save one. The limit of 200 keeps a stuck attenuation from hanging the test.
    for (float antes = 1.0f; gestor.DarAtenuacionVoz() > 0.3f && pasos < 200; ++pasos) {
        Actualizar();
        EXPECT_GT(antes - gestor.DarAtenuacionVoz(), 0.0f);
        EXPECT_LE(antes - gestor.DarAtenuacionVoz(), 0.01f + 1e-5f);
        antes = gestor.DarAtenuacionVoz();
    }
    EXPECT_NEAR(pasos, 70, 1);
    EXPECT_FLOAT_EQ(gestor.DarAtenuacionVoz(), 0.3f);
    // 0.3 is -1045 hundredths of a decibel; the voice line itself is not ducked.
    EXPECT_EQ(Voz(efecto)->GetVolume(), -1045);
    EXPECT_EQ(Voz(linea)->GetVolume(), 0);

    // The line has no fade-out flag, so it ends at once and the very next update already raises
    // the others.
    gestor.Parar(linea);
    EXPECT_TRUE(gestor.HaTerminado(linea));
    pasos = 0;
    for (float antes = 0.3f; gestor.DarAtenuacionVoz() < 1.0f && pasos < 200; ++pasos) {
        Actualizar();
        EXPECT_GT(gestor.DarAtenuacionVoz() - antes, 0.0f);
        EXPECT_LE(gestor.DarAtenuacionVoz() - antes, 0.01f + 1e-5f);
        antes = gestor.DarAtenuacionVoz();
    }
    EXPECT_NEAR(pasos, 70, 1);
    EXPECT_EQ(Voz(efecto)->GetVolume(), 0);
}

TEST_F(GestorSonidos, AFadeOutStopLastsTwentySteps) {
    Arrancar();
    const uint32_t desvanecido = Tocar("FADE");
    const uint32_t cortado = Tocar("EFEC");
    ASSERT_NE(Voz(desvanecido), nullptr);
    gestor.Parar(desvanecido);
    gestor.Parar(cortado);
    EXPECT_TRUE(gestor.HaTerminado(cortado));
    int32_t volumen = 0;
    // Each update takes 0.05 off a play at 1.0. After 19 updates it is still alive and quieter
    // every time, and the twentieth ends it.
    for (int paso = 1; paso < 20; ++paso) {
        Actualizar();
        ASSERT_FALSE(gestor.HaTerminado(desvanecido)) << paso;
        EXPECT_LT(Voz(desvanecido)->GetVolume(), volumen) << paso;
        volumen = Voz(desvanecido)->GetVolume();
    }
    Actualizar();
    EXPECT_TRUE(gestor.HaTerminado(desvanecido));
    EXPECT_EQ(gestor.DarNumCanales(), 0);
}

// The fade's float steps from these volumes stop a hair above 0, which must still end the play
// rather than silence its voice for good.
TEST_F(GestorSonidos, AFadeFromAnyVolumeEndsAtZero) {
    Arrancar();
    for (float volumen : {0.3f, 0.25f, 0.2f, 0.15f, 1.0f}) {
        SCOPED_TRACE(volumen);
        const uint32_t handle = Tocar("FADE", volumen);
        ASSERT_NE(Voz(handle), nullptr);
        gestor.Parar(handle);
        // One update more than the exact count absorbs the rounding: from 1.0 the limit is 20 + 1
        // = 21. A play still alive after that fails the check below.
        const int pasos = int(std::ceil(volumen / 0.05f)) + 1;
        for (int paso = 0; paso < pasos && !gestor.HaTerminado(handle); ++paso) {
            Actualizar();
        }
        EXPECT_TRUE(gestor.HaTerminado(handle));
        EXPECT_EQ(gestor.DarNumCanales(), 0);
    }
}

// A looping ambience out of hearing gives its voice back, keeps its place, and starts again in
// hearing after its wait of 15 steps.
TEST_F(GestorSonidos, ALoopLeavingHearingLosesItsVoiceAndComesBackAfterItsWait) {
    Arrancar();
    const uint32_t ambiente = gestor.TocarEnPosicion("AMBI", 5.0f, 0.0f, 1.0f, 0, 0);
    ASSERT_NE(Voz(ambiente), nullptr);
    EXPECT_TRUE(Voz(ambiente)->IsLoopable());
    const uint32_t posicion = Voz(ambiente)->GetCurrentPosition();
    // The start position is random and counted in bytes. It has to be even, since a frame of
    // 16-bit mono takes 2 bytes and an odd offset would split a sample.
    EXPECT_GT(posicion, 0u);
    EXPECT_EQ(posicion % 2, 0u);

    // 40 units lies past the limit of hearing, which the placement cases put between 28.5 and
    // 28.6.
    gestor.PonerPosicion(ambiente, 40.0f, 0.0f);
    Actualizar();
    const TSonidoActivo* sonido = gestor.BuscarPorHandle(ambiente);
    ASSERT_NE(sonido, nullptr);
    EXPECT_EQ(sonido->canal, nullptr);
    EXPECT_EQ(sonido->posicion, posicion);
    EXPECT_EQ(gestor.DarNumCanales(), 0);

    gestor.PonerPosicion(ambiente, 5.0f, 0.0f);
    int pasos = 0;
    while (Voz(ambiente) == nullptr && pasos < 100) {
        Actualizar();
        ++pasos;
    }
    // The minimum and maximum wait in the definition are both 1, which fixes the otherwise
    // variable wait at 15 updates.
    EXPECT_EQ(pasos, 15);
    ASSERT_NE(Voz(ambiente), nullptr);
    // Nothing is mixed in between, so the new voice stands exactly where the old one was taken
    // away.
    EXPECT_EQ(Voz(ambiente)->GetCurrentPosition(), posicion);
}

TEST_F(GestorSonidos, AfterItsSampleAPlayBetweenSamplesWaitsAndPlaysAnotherOne) {
    Arrancar();
    const uint32_t serie = Tocar("SEGU");
    const int32_t primero = gestor.BuscarPorHandle(serie)->sample;
    ASSERT_TRUE(MezclarHastaElFin(serie));
    // This update finds the ended voice, gives it back and picks the next sample at once. The wait
    // starts here: 14 more updates stay silent and the fifteenth starts the new sample.
    Actualizar();
    const TSonidoActivo* sonido = gestor.BuscarPorHandle(serie);
    ASSERT_NE(sonido, nullptr);
    EXPECT_EQ(sonido->canal, nullptr);
    EXPECT_NE(sonido->sample, primero);
    Actualizar(14);
    EXPECT_EQ(Voz(serie), nullptr);
    Actualizar();
    EXPECT_NE(Voz(serie), nullptr);
}

TEST_F(GestorSonidos, DuringTheGamePauseOnlyMusicStartsAndItStartsPaused) {
    Arrancar();
    gestor.PonerPausa(true);
    const uint32_t corto = Tocar("CORT");
    const uint32_t efecto = Tocar("EFEC");
    const uint32_t musica = Tocar("MUSI");
    // A short sound has no use once its moment has passed, so it ends, while the ordinary effect
    // is kept and waits for the pause to finish.
    EXPECT_TRUE(gestor.HaTerminado(corto));
    EXPECT_FALSE(gestor.HaTerminado(efecto));
    EXPECT_EQ(Voz(efecto), nullptr);
    ASSERT_NE(Canal(musica), nullptr);
    EXPECT_TRUE(Canal(musica)->pausado);
    EXPECT_TRUE(gestor.HayMusica());

    // The next update sets the music going although the game is still paused; the effect gets its
    // voice only after the pause is lifted.
    Actualizar();
    EXPECT_FALSE(Canal(musica)->pausado);
    EXPECT_EQ(Voz(efecto), nullptr);
    gestor.PonerPausa(false);
    Actualizar();
    EXPECT_NE(Voz(efecto), nullptr);

    // While the application is inactive not even music starts.
    gestor.PonerPausaAplicacion(true);
    const uint32_t otraMusica = Tocar("MUSI");
    EXPECT_EQ(Voz(otraMusica), nullptr);
    gestor.PonerPausaAplicacion(false);
    Actualizar();
    EXPECT_NE(Voz(otraMusica), nullptr);
}

TEST_F(GestorSonidos, MusicSilentForSixtyStepsIsPausedAndResumedWhenAudible) {
    Arrancar();
    const uint32_t musica = Tocar("MUSI");
    ASSERT_NE(Canal(musica), nullptr);
    gestor.PonerVolumen(musica, 0.0f);
    // Sixty silent updates are still tolerated, and the next one pauses the voice. The music keeps
    // its channel throughout, so it can resume without being started again.
    Actualizar(60);
    EXPECT_FALSE(Canal(musica)->pausado);
    Actualizar();
    EXPECT_TRUE(Canal(musica)->pausado);
    EXPECT_TRUE(Voz(musica)->IsInPause());
    gestor.PonerVolumen(musica, 1.0f);
    Actualizar();
    EXPECT_FALSE(Canal(musica)->pausado);
    gestor.PausarMusica();
    EXPECT_TRUE(Canal(musica)->pausado);
}

// ---- The voice budget ----

TEST_F(GestorSonidos, WithEveryVoiceBusyALouderPlayTakesTheQuietestAndAQuieterShortOneIsDropped) {
    Arrancar();
    const uint32_t quieto = Tocar("EFEC", 0.3f);
    // With the quiet one these plays fill the budget exactly. The sound's polyphony of 20 must not
    // be below kMaxCanales, or the count checked next is not reached.
    for (int i = 1; i < CGestorSonidosJuego::kMaxCanales; ++i) {
        Tocar("EFEC", 0.5f);
    }
    ASSERT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales);
    // It uses the same file under another name, so the limit that decides is the overall budget
    // and not the polyphony of one sound.
    const uint32_t fuerte = Tocar("EFE2", 1.0f);
    EXPECT_NE(Voz(fuerte), nullptr);
    EXPECT_EQ(Voz(quieto), nullptr);
    EXPECT_FALSE(gestor.HaTerminado(quieto));
    EXPECT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales);
    // It is quieter than every playing voice, so it can take none, and a short sound does not stay
    // on to wait.
    const uint32_t debil = Tocar("CORT", 0.1f);
    EXPECT_TRUE(gestor.HaTerminado(debil));
    EXPECT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales);
}

TEST_F(GestorSonidos, WithEveryVoiceBusyALowPriorityVoiceGoesFirst) {
    Arrancar();
    // Full volume does not protect it: the low priority flag gives it up to a play at 0.2, while
    // the ordinary voices at 0.5 stay.
    const uint32_t baja = Tocar("BAJA", 1.0f);
    for (int i = 1; i < CGestorSonidosJuego::kMaxCanales; ++i) {
        Tocar("EFEC", 0.5f);
    }
    const uint32_t debil = Tocar("EFE2", 0.2f);
    EXPECT_NE(Voz(debil), nullptr);
    EXPECT_EQ(Voz(baja), nullptr);
    EXPECT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales);
}

TEST_F(GestorSonidos, WithEveryVoiceBusyAFinishedOneIsTakenFirst) {
    Arrancar();
    const uint32_t terminado = Tocar("INTF", 0.1f);
    for (int i = 1; i < CGestorSonidosJuego::kMaxCanales; ++i) {
        Tocar("EFEC", 0.5f);
    }
    // No update follows, so the manager still counts the finished voice. The request itself must
    // find it, since a play at 0.05 is quieter than all the others and could win no voice by
    // volume.
    ASSERT_TRUE(MezclarHastaElFin(terminado));
    const uint32_t debil = Tocar("EFE2", 0.05f);
    EXPECT_NE(Voz(debil), nullptr);
    EXPECT_EQ(Voz(terminado), nullptr);
    EXPECT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales);
}

TEST_F(GestorSonidos, WhenEveryVoicePlaysMusicMoreMusicGoesBeyondTheBudget) {
    Arrancar();
    // The loop makes one play more than the budget. Music does not take a voice from other music,
    // so the last one gets an extra channel.
    for (int i = 0; i <= CGestorSonidosJuego::kMaxCanales; ++i) {
        EXPECT_NE(Voz(Tocar("MUSI")), nullptr) << i;
    }
    EXPECT_EQ(gestor.DarNumCanales(), CGestorSonidosJuego::kMaxCanales + 1);
}

// ---- Samples ----

TEST_F(GestorSonidos, AChosenSampleNotLoadedGivesWayToALoadedOneAndLoadsMeanwhile) {
    Arrancar();
    CSoundBuffer* buffer = nullptr;
    // GetSoundBuffer loads before it returns, so the first sample is ready and the second is not
    // when the play is requested.
    ASSERT_EQ(gestor.DarGestorSonidos()->GetSoundBuffer("Sound\\corto.wav", &buffer), 0);
    // With nothing played yet the choice of two samples is the second.
    const uint32_t doble = Tocar("DOBL");
    ASSERT_NE(Voz(doble), nullptr);
    EXPECT_EQ(gestor.BuscarPorHandle(doble)->sample, 0);
    EXPECT_EQ(Canal(doble)->buffer, buffer);
    // The sample that was chosen first is still queued, so a later play can use it.
    EXPECT_TRUE(EsperarCarga("Sound\\largo.wav"));
}

TEST_F(GestorSonidos, PreloadingQueuesTheMatchingSamplesOnceUntilAFullUnload) {
    Arrancar();
    gestor.Precargar(FLAG_GENERICO);
    EXPECT_TRUE(EsperarCarga("Sound\\gen1.wav"));
    EXPECT_TRUE(EsperarCarga("Sound\\gen2.wav"));
    // Names go through the background queue in order: one queued after the preload loading
    // means every name of the preload has been seen to.
    gestor.DarGestorSonidos()->LoadDinSoundBuffer("Sound\\adpcm.wav");
    ASSERT_TRUE(EsperarCarga("Sound\\adpcm.wav"));
    // The streamed sound carries the generic flag too, but a stream is read from its file while
    // playing and is not preloaded. The long file belongs to sounds without the flag.
    EXPECT_FALSE(Cargado("Sound\\stream.wav"));
    EXPECT_FALSE(Cargado("Sound\\largo.wav"));

    // Unloading a single sample does not make the manager forget that it has preloaded, so the
    // second request queues nothing. The long file, queued after it, marks when the queue has been
    // worked through.
    gestor.DarGestorSonidos()->UnloadSoundBuffer("Sound\\gen1.wav");
    gestor.Precargar(FLAG_GENERICO);
    gestor.DarGestorSonidos()->LoadDinSoundBuffer("Sound\\largo.wav");
    ASSERT_TRUE(EsperarCarga("Sound\\largo.wav"));
    EXPECT_FALSE(Cargado("Sound\\gen1.wav"));

    // A full unload also clears the memory of the preload, and the same request loads the samples
    // again.
    gestor.Descargar(true, 0);
    EXPECT_FALSE(Cargado("Sound\\gen2.wav"));
    EXPECT_FALSE(Cargado("Sound\\largo.wav"));
    gestor.Precargar(FLAG_GENERICO);
    EXPECT_TRUE(EsperarCarga("Sound\\gen1.wav"));
}

TEST_F(GestorSonidos, PreloadingIsOffWhenNotAllowed) {
    Arrancar();
    gestor.PonerPrecargaPermitida(false);
    gestor.Precargar(FLAG_GENERICO);
    // Waiting for a sample queued afterwards turns "not loaded yet" into "not queued at all".
    gestor.DarGestorSonidos()->LoadDinSoundBuffer("Sound\\largo.wav");
    ASSERT_TRUE(EsperarCarga("Sound\\largo.wav"));
    EXPECT_FALSE(Cargado("Sound\\gen1.wav"));
}

TEST_F(GestorSonidos, UnloadingByMaskKeepsTheMatchingSamplesAndEmptiesTheCacheOfTheOthers) {
    Arrancar();
    CSoundBuffer* buffer = nullptr;
    for (const char* ruta : {"Sound\\gen1.wav", "Sound\\largo.wav", "Sound\\adpcm.wav"}) {
        ASSERT_EQ(gestor.DarGestorSonidos()->GetSoundBuffer(ruta, &buffer), 0) << ruta;
    }
    CCacheADPCM* cache = dispositivo->DarCacheADPCM();
    // Loading an ADPCM sample leaves its decoded form in the device's cache, which has to be
    // emptied separately from the sample's own buffer.
    ASSERT_TRUE(cache->EstaCacheado("Sound\\adpcm.wav"));
    gestor.Descargar(false, FLAG_GENERICO);
    EXPECT_TRUE(Cargado("Sound\\gen1.wav"));
    EXPECT_FALSE(Cargado("Sound\\largo.wav"));
    EXPECT_FALSE(Cargado("Sound\\adpcm.wav"));
    EXPECT_FALSE(cache->EstaCacheado("Sound\\adpcm.wav"));
}

// ---- Device and statistics ----

TEST_F(GestorSonidos, ChangingTheDeviceRestartsEveryPlayWhereItWas) {
    Arrancar();
    const uint32_t ambiente = gestor.TocarEnPosicion("AMBI", 1.0f, 0.0f, 1.0f, 0, 0);
    const uint32_t corto = Tocar("CORT");
    ASSERT_NE(Voz(ambiente), nullptr);
    const uint32_t posicion = Voz(ambiente)->GetCurrentPosition();

    CSoundDevice* nuevo = CreateSoundDevice();
    ASSERT_EQ(nuevo->Init(nullptr, 22050, nullptr, nullptr), 0);
    EXPECT_EQ(gestor.CambiarDispositivo(nuevo), 0);
    EXPECT_EQ(gestor.DarDispositivo(), nuevo);
    // The voices belonged to the old device, so all of them go. The plays stay in the manager with
    // their positions noted, and the next update gives them voices on the new one.
    EXPECT_EQ(gestor.DarNumCanales(), 0);
    ASSERT_NE(gestor.BuscarPorHandle(ambiente), nullptr);
    EXPECT_EQ(gestor.BuscarPorHandle(ambiente)->posicion, posicion);

    Actualizar();
    ASSERT_NE(Voz(ambiente), nullptr);
    EXPECT_EQ(Voz(ambiente)->GetCurrentPosition(), posicion);
    // A short sound does not wait for a voice.
    EXPECT_TRUE(gestor.HaTerminado(corto));
    EXPECT_TRUE(EsperarQue([&] { return nuevo->MezclarManual(16).back() != 0; }));
    // The manager is ended before the device is destroyed, because until then it still uses it.
    // The test created this device and has to destroy it.
    gestor.End();
    DestroySoundDevice(nuevo);
}

TEST_F(GestorSonidos, TheStatisticsAreFourDebugLines) {
    Arrancar();
    struct TLinea {
        int32_t x;
        int32_t y;
        uint32_t color;
        std::string texto;
    };
    std::vector<TLinea> lineas;
    // The printer holds a reference to the local list, so it is taken out again right after
    // drawing, before the list goes out of scope.
    PonerImpresorTextoDebug([&](IRenderContext*, int32_t x, int32_t y, uint32_t color,
                                const char* texto) { lineas.push_back({x, y, color, texto}); });
    CSoundBuffer* buffer = nullptr;
    // One sample of 441 frames at 2 bytes each accounts for the 882 bytes in the first two lines.
    // Nothing compressed is loaded, so the other two show 0.
    ASSERT_EQ(gestor.DarGestorSonidos()->GetSoundBuffer("Sound\\corto.wav", &buffer), 0);
    gestor.DibujarEstadisticas(nullptr);
    PonerImpresorTextoDebug(nullptr);

    const std::vector<std::string> textos = {
        "Memoria Total Sonidos: 882 bytes (1 samples cargados)",
        "Memoria Samples SinComprimir: 882 bytes (1 samples)",
        "Memoria Samples Comprimidos: 0 bytes (0 samples)",
        "Cache Samples Descomprimidos: 0 bytes (0 samples)",
    };
    // The count is asserted before the loop, which indexes both lists with the same number.
    ASSERT_EQ(lineas.size(), textos.size());
    for (size_t i = 0; i < lineas.size(); ++i) {
        EXPECT_EQ(lineas[i].x, 10);
        // The rows are 10 apart, so the four lines stand at 300, 310, 320 and 330.
        EXPECT_EQ(lineas[i].y, 300 + 10 * int32_t(i));
        EXPECT_EQ(lineas[i].color, 0xFFFFFFFFu);
        EXPECT_EQ(lineas[i].texto, textos[i]);
    }
}

}  // namespace
