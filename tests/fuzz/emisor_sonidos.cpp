// Arbitrary bytes read as a sound emitter's block of a saved game, an entity's emitter or the
// world's (the first byte picks which): the load must neither crash nor trip a sanitizer. A sound
// manager and a rain are plugged in, so loaded records and tracks really play. What loads is
// played as the game would (an entity's records sounded and some stopped; the world's music run
// through a battle and its end, in the rain), then saved and loaded again, which must keep it.
#include <bit>
#include <cstdint>

#include "tests/fuzz/MundoFuzz.h"
#include "tests/world/ServiciosPrueba.h"
#include "world/EmisorSonidos.h"

namespace {

// The first byte: which emitter the block is.
constexpr char kEntidad = 0;
constexpr char kMundo = 1;

// Enough ticks for the battle music to end and fade out from full volume.
constexpr int kTicksMusica = kTicksFinBatalla + 200;

bool MismosRegistros(const CEmisorSonidos& cargado, const CEmisorSonidos& otra) {
    if (cargado.DarValor() != otra.DarValor() ||
        cargado.DarRegistros().DarNumElementos() != otra.DarRegistros().DarNumElementos()) {
        return false;
    }
    const TNodoLista<TRegistroSonido*>* b = otra.DarRegistros().DarCabeza();
    for (const TNodoLista<TRegistroSonido*>* a = cargado.DarRegistros().DarCabeza(); a;
         a = a->siguiente, b = b->siguiente) {
        if (a->elemento->codigo != b->elemento->codigo ||
            a->elemento->valor != b->elemento->valor ||
            a->elemento->mascara != b->elemento->mascara) {
            return false;
        }
    }
    return true;
}

// By bits, so that a track saved with a NaN volume compares with itself.
bool MismaPista(const TPistaMusica& a, const TPistaMusica& b) {
    return a.codigo == b.codigo &&
           std::bit_cast<uint32_t>(a.volumen) == std::bit_cast<uint32_t>(b.volumen);
}

bool MismoMundo(const CEmisorSonidosMundo& cargado, const CEmisorSonidosMundo& otra) {
    return MismosRegistros(cargado, otra) &&
           cargado.DarTicksDesdeBatalla() == otra.DarTicksDesdeBatalla() &&
           cargado.DarEstadoMusica() == otra.DarEstadoMusica() &&
           MismaPista(cargado.DarPistaMusica(), otra.DarPistaMusica()) &&
           MismaPista(cargado.DarPistaBatalla(), otra.DarPistaBatalla());
}

// Every record sounds, then the ones sharing a bit with the first record's mask stop.
void TocarRegistros(CEmisorSonidos* emisor) {
    const TVector2D punto = CrearVector2D(3.0f, 4.0f);
    for (TNodoLista<TRegistroSonido*>* nodo = emisor->DarRegistros().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        emisor->ReproducirRegistro(nodo->elemento, punto);
    }
    const TNodoLista<TRegistroSonido*>* primero = emisor->DarRegistros().DarCabeza();
    if (primero && emisor->HaySonido(primero->elemento->mascara)) {
        emisor->QuitarSonidos(primero->elemento->mascara);
    }
}

void TocarMusica(CEmisorSonidosMundo* emisor, ILluvia* lluvia) {
    TocarRegistros(emisor);
    emisor->PonerLluvia(lluvia);
    emisor->AvisarBatalla();
    for (int i = 0; i < kTicksMusica; i++) {
        emisor->Actualizar();
    }
    emisor->PonerLluvia(nullptr);
}

// An entity's emitter with three records, and the world's in the middle of a battle with both
// tracks playing. The world's emitter needs no world to save.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    CEmisorSonidos entidad;
    entidad.Init();
    entidad.PonerValor(7);
    const TVector2D punto = CrearVector2D(1.0f, 2.0f);
    entidad.AnyadirSonido(CodigoSonido("PASO"), punto, 1, 0x1, false, 1.0f);
    entidad.AnyadirSonido(CodigoSonido("GRIT"), punto, 2, 0x6, true, 0.5f);
    entidad.AnyadirSonido(CodigoSonido("ARMA"), punto, -3, 0x4, false, 1.0f);
    fuzz::GuardarSemilla(carpeta, "entidad.sav", &entidad, contexto, std::string(1, kEntidad));

    CEmisorSonidosMundo emisorMundo;
    emisorMundo.Init(nullptr);
    emisorMundo.AnyadirSonido(CodigoSonido("VIEN"), punto, 0, 0x8, false, 1.0f);
    emisorMundo.PonerMusica(CodigoSonido("MUS1"), 1.0f);
    emisorMundo.PonerMusicaBatalla(CodigoSonido("BAT1"), 0.0f);
    emisorMundo.AvisarBatalla();
    for (int i = 0; i < 4; i++) {
        emisorMundo.Actualizar();
    }
    fuzz::GuardarSemilla(carpeta, "mundo.sav", &emisorMundo, contexto, std::string(1, kMundo));
}

// The block after the first byte, into the emitter that byte names.
void Cargar(const uint8_t* datos, size_t tamano, const CContextoSerializacion& contexto,
            ILluvia* lluvia) {
    if (tamano == 0) {
        return;
    }
    if (datos[0] % 2 == kEntidad) {
        fuzz::ComprobarCargaGuardado<CEmisorSonidos>("emisor.sav", datos + 1, tamano - 1,
                                                     contexto, TocarRegistros, MismosRegistros);
        return;
    }
    fuzz::ComprobarCargaGuardado<CEmisorSonidosMundo>(
        "emisor_mundo.sav", datos + 1, tamano - 1, contexto,
        [lluvia](CEmisorSonidosMundo* emisor) { TocarMusica(emisor, lluvia); }, MismoMundo);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    CSonidosPrueba sonidos;
    PonerServicioSonidosJuego(&sonidos);
    CLluviaPrueba lluvia;
    lluvia.intensidad = 0.6f;
    const CContextoSerializacion contexto;
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    Cargar(datos, tamano, contexto, &lluvia);
    PonerServicioSonidosJuego(nullptr);
    return 0;
}
