#include "sound/CargadorStreamOGG.h"

#include <vorbis/codec.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/AleatorioProceso.h"
#include "base/Fichero.h"
#include "base/LectorDatos.h"
#include "sound/LectorOGG.h"

namespace {

// Bytes handed to the Ogg sync layer at a time.
constexpr uint32_t kBytesLectura = 4096;
// An Ogg page is at most 65,307 bytes: the file's last one starts within this much of its end.
constexpr uint32_t kBytesUltimaPagina = 65536;

// One decoded sample as 16-bit: scaled, truncated toward zero and limited (NaN gives silence).
int16_t MuestraEntera(float valor) {
    const float escalado = valor * 32767.0f;
    if (escalado >= 32767.0f) {
        return 32767;
    }
    if (escalado <= -32768.0f) {
        return -32768;
    }
    return escalado == escalado ? int16_t(escalado) : 0;
}

// Interleaves frames of one or two channels into 16-bit little-endian stereo; mono goes to
// both sides.
void ConvertBufferFloatToInt(uint8_t* salida, float* const* canales, int numCanales,
                             uint32_t frames) {
    for (uint32_t f = 0; f < frames; ++f) {
        for (int lado = 0; lado < 2; ++lado) {
            const int16_t muestra = MuestraEntera(canales[std::min(lado, numCanales - 1)][f]);
            *salida++ = uint8_t(uint16_t(muestra) & 0xFF);
            *salida++ = uint8_t(uint16_t(muestra) >> 8);
        }
    }
}

// The decoded length: the granule position of the file's last page that carries one, in bytes
// of 16-bit stereo (limited to what 32-bit positions count). 0 when no page carries one.
uint32_t MedirBytes(CLectorOGG& lector) {
    const uint32_t tamano = lector.DarTamano();
    if (lector.Posicionar(tamano > kBytesUltimaPagina ? tamano - kBytesUltimaPagina : 0) != 0) {
        return 0;
    }
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_page pagina;
    int64_t granulo = 0;
    for (;;) {
        const int resultado = ogg_sync_pageout(&sync, &pagina);
        if (resultado > 0) {
            granulo = std::max<int64_t>(granulo, ogg_page_granulepos(&pagina));
            continue;
        }
        if (resultado < 0) {
            continue;
        }
        char* buffer = ogg_sync_buffer(&sync, kBytesLectura);
        const uint32_t leidos = buffer ? lector.Leer(buffer, kBytesLectura) : 0;
        if (leidos == 0) {
            break;
        }
        ogg_sync_wrote(&sync, long(leidos));
    }
    ogg_sync_clear(&sync);
    const int64_t maximo = int64_t(UINT32_MAX / CCargadorStreamOGGs::kBytesFrame);
    return uint32_t(std::min(granulo, maximo)) * CCargadorStreamOGGs::kBytesFrame;
}

// Where a number of the descriptor is missing it counts as 0.
uint32_t LeerNumero(CLectorDatos& lector) {
    int valor = 0;
    lector.LeerHex(&valor, 0);
    return uint32_t(valor);
}

}  // namespace

// The libogg and libvorbis states of one stream, fed from a reader.
struct TDecodificadorOGG {
    explicit TDecodificadorOGG(CLectorOGG& fuente) : lector(fuente) {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comentario);
    }
    ~TDecodificadorOGG() {
        if (sintesisIniciada) {
            vorbis_block_clear(&bloque);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comentario);
        vorbis_info_clear(&info);
        if (streamIniciado) {
            ogg_stream_clear(&stream);
        }
        ogg_sync_clear(&sync);
    }
    TDecodificadorOGG(const TDecodificadorOGG&) = delete;
    TDecodificadorOGG& operator=(const TDecodificadorOGG&) = delete;

    // The three headers (the first page must show within the first bytes read), then the
    // synthesis. 1 when they are not those of a Vorbis stream of one or two channels.
    TError LeerCabeceras() {
        if (!OggVorbisSendNewFileData() || ogg_sync_pageout(&sync, &pagina) != 1) {
            return 1;
        }
        ogg_stream_init(&stream, ogg_page_serialno(&pagina));
        streamIniciado = true;
        if (ogg_stream_pagein(&stream, &pagina) != 0 ||
            ogg_stream_packetout(&stream, &paquete) != 1 ||
            vorbis_synthesis_headerin(&info, &comentario, &paquete) != 0) {
            return 1;
        }
        for (int leidas = 1; leidas < 3;) {
            const int resultado = ogg_stream_packetout(&stream, &paquete);
            if (resultado == 0) {
                if (!SiguientePagina()) {
                    return 1;
                }
                ogg_stream_pagein(&stream, &pagina);
                continue;
            }
            if (resultado < 0 || vorbis_synthesis_headerin(&info, &comentario, &paquete) != 0) {
                return 1;
            }
            ++leidas;
        }
        if (info.channels < 1 || info.channels > 2 || info.rate <= 0 ||
            vorbis_synthesis_init(&dsp, &info) != 0) {
            return 1;
        }
        vorbis_block_init(&dsp, &bloque);
        sintesisIniciada = true;
        return 0;
    }

    // Decoding starts again from the page at the file offset.
    void Reiniciar(uint32_t offset) {
        ogg_sync_reset(&sync);
        ogg_stream_reset(&stream);
        vorbis_synthesis_restart(&dsp);
        finPaginas = lector.Posicionar(offset) != 0;
    }

    // The next page; false once the stream's last page was taken or the file has ended.
    bool SiguientePagina() {
        while (!finPaginas) {
            const int resultado = ogg_sync_pageout(&sync, &pagina);
            if (resultado > 0) {
                finPaginas = ogg_page_eos(&pagina) != 0;
                return true;
            }
            if (resultado == 0 && !OggVorbisSendNewFileData()) {
                finPaginas = true;
            }
        }
        return false;
    }

    // The next packet of the pages fed so far; false when they hold no more (gaps skipped).
    bool PaqueteEnPaginas() {
        int resultado;
        while ((resultado = ogg_stream_packetout(&stream, &paquete)) < 0) {
        }
        return resultado > 0;
    }

    // The next packet, feeding pages as needed; false at the end of the stream.
    bool SiguientePaquete() {
        while (!PaqueteEnPaginas()) {
            if (!SiguientePagina()) {
                return false;
            }
            ogg_stream_pagein(&stream, &pagina);
        }
        return true;
    }

    // Decodes the packet taken last; packets that are not audio give nothing.
    void Sintetizar() {
        if (vorbis_synthesis(&bloque, &paquete) == 0) {
            vorbis_synthesis_blockin(&dsp, &bloque);
        }
    }

    // Hands the sync layer the next bytes of the file; false when none came.
    bool OggVorbisSendNewFileData() {
        char* buffer = ogg_sync_buffer(&sync, kBytesLectura);
        const uint32_t leidos = buffer ? lector.Leer(buffer, kBytesLectura) : 0;
        ogg_sync_wrote(&sync, long(leidos));
        return leidos > 0;
    }

    CLectorOGG& lector;
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    ogg_page pagina{};
    ogg_packet paquete{};
    vorbis_info info{};
    vorbis_comment comentario{};
    vorbis_dsp_state dsp{};
    vorbis_block bloque{};
    bool streamIniciado = false;
    bool sintesisIniciada = false;
    bool finPaginas = false;
};

CCargadorStreamOGGs::CCargadorStreamOGGs() = default;

CCargadorStreamOGGs::~CCargadorStreamOGGs() {
    End();
}

TError CCargadorStreamOGGs::Init(const char* nombre, bool completo) {
    End();
    CCargadorStreamDatosSonido::Init(nombre, completo);
    char fichero[kTamNombreFichero] = {};
    if (AbrirStream(nombre, completo) != 0 &&
        (LeerDescriptor(nombre, fichero, sizeof fichero) != 0 ||
         AbrirStream(fichero, completo) != 0)) {
        End();
        return 1;
    }
    // Without a loop end of its own the whole stream loops.
    if (!tieneBucle || finBucle == 0) {
        finBucle = totalBytes >= kBytesFrame ? totalBytes - kBytesFrame : 0;
    }
    return 0;
}

TError CCargadorStreamOGGs::LeerDescriptor(const char* nombre, char* fichero, int tamano) {
    enum : int32_t { kFichero, kInicioBucle, kFinBucle, kMarca };
    static const TPalabraClave kPalabras[] = {
        {kFichero, "*FICHERO"}, {kInicioBucle, "*LOOPINI"}, {kFinBucle, "*LOOPFIN"},
        {kMarca, "*MARCA"}};
    CLectorDatos descriptor;
    if (descriptor.Abrir(nombre, false) != 0 ||
        !descriptor.RegistrarPalabrasClave(kPalabras, int(std::size(kPalabras)))) {
        return 1;
    }
    char nombreOgg[kTamNombreFichero] = {};
    int32_t id = 0;
    while (descriptor.SiguientePalabraClave(&id)) {
        if (id == kFichero) {
            descriptor.LeerToken(nombreOgg, sizeof nombreOgg, false);
        } else if (id == kInicioBucle) {
            inicioBucle = LeerNumero(descriptor);
            offsetInicioBucle = LeerNumero(descriptor);
        } else if (id == kFinBucle) {
            finBucle = LeerNumero(descriptor);
        } else if (id == kMarca) {
            const uint32_t posicionMarca = LeerNumero(descriptor);
            marcas.push_back({posicionMarca, LeerNumero(descriptor)});
        }
    }
    tieneBucle = true;
    // The Ogg file lies in the descriptor's folder.
    const std::string ruta(nombre);
    const size_t barra = ruta.find_last_of("\\/");
    const std::string completo =
        (barra == std::string::npos ? std::string() : ruta.substr(0, barra + 1)) + nombreOgg;
    if (nombreOgg[0] == '\0' || completo.size() >= size_t(tamano)) {
        return 1;
    }
    std::memcpy(fichero, completo.c_str(), completo.size() + 1);
    return 0;
}

TError CCargadorStreamOGGs::AbrirStream(const char* nombre, bool completo) {
    decodificador.reset();
    if (completo) {
        auto memoria = std::make_unique<CLectorMemoriaOGG>();
        if (memoria->Abrir(nombre) != 0) {
            return 1;
        }
        lector = std::move(memoria);
    } else {
        auto fichero = std::make_unique<CLectorFicheroOGG>();
        if (fichero->Abrir(nombre) != 0) {
            return 1;
        }
        lector = std::move(fichero);
    }
    totalBytes = MedirBytes(*lector);
    decodificador = std::make_unique<TDecodificadorOGG>(*lector);
    if (lector->Posicionar(0) != 0 || decodificador->LeerCabeceras() != 0) {
        decodificador.reset();
        lector.reset();
        return 1;
    }
    frecuencia = int32_t(decodificador->info.rate);
    posicion = 0;
    return 0;
}

void CCargadorStreamOGGs::End() {
    decodificador.reset();
    lector.reset();
    frecuencia = 0;
    totalBytes = 0;
    posicion = 0;
    tieneBucle = false;
    inicioBucle = offsetInicioBucle = finBucle = 0;
    std::vector<uint8_t>().swap(pendiente);
    inicioPendiente = 0;
    marcas.clear();
    ultimaMarca = 0;
    CCargadorStreamDatosSonido::End();
}

TError CCargadorStreamOGGs::GetInfo(int32_t& canales, int32_t& frecuenciaSalida, int32_t& bits,
                                    uint32_t& bytes) {
    canales = 2;
    frecuenciaSalida = frecuencia;
    bits = 16;
    bytes = totalBytes;
    return 0;
}

TError CCargadorStreamOGGs::GetDatosSonido(uint32_t posicionPedida, uint32_t bytes, void* buffer,
                                           uint32_t& entregados, const TPlayValues* /*bucle*/) {
    entregados = 0;
    if (!iniciado || !decodificador) {
        return 1;
    }
    if (posicionPedida != posicion) {
        posicion = posicionPedida;
        OggVorbisSeek(posicion);
    }
    auto* destino = static_cast<uint8_t*>(buffer);
    while (entregados < bytes) {
        if (inicioPendiente == pendiente.size()) {
            pendiente.clear();
            inicioPendiente = 0;
            if (!OggVorbisGetNewPCMData()) {
                break;
            }
            continue;
        }
        const size_t copiados = std::min<size_t>(bytes - entregados,
                                                 pendiente.size() - inicioPendiente);
        std::memcpy(destino + entregados, pendiente.data() + inicioPendiente, copiados);
        inicioPendiente += copiados;
        entregados += uint32_t(copiados);
    }
    posicion += entregados;
    return 0;
}

void CCargadorStreamOGGs::GetLoopInfo(uint32_t& inicio, uint32_t& fin) {
    inicio = inicioBucle;
    fin = finBucle;
}

uint32_t CCargadorStreamOGGs::Reset() {
    if (marcas.empty()) {
        return 0;
    }
    const auto numMarcas = uint32_t(marcas.size());
    uint32_t indice = 0;
    if (numMarcas > 1) {
        // One of the other marks: a draw among n - 1, stepping over the last one chosen.
        const double parte = double(AleatorioProceso()) / double(kMaxAleatorioProceso);
        indice = std::min(uint32_t(parte * (numMarcas - 1)), numMarcas - 2);
        if (indice >= ultimaMarca) {
            ++indice;
        }
    }
    ultimaMarca = indice;
    return marcas[indice].posicion;
}

TError CCargadorStreamOGGs::DarOffsetOGGSeek(uint32_t objetivo, uint32_t& offset) const {
    if (objetivo == inicioBucle && tieneBucle) {
        offset = offsetInicioBucle;
        return 0;
    }
    for (const TMarca& marca : marcas) {
        if (marca.posicion == objetivo) {
            offset = marca.offset;
            return 0;
        }
    }
    return 1;
}

void CCargadorStreamOGGs::OggVorbisSeek(uint32_t objetivo) {
    uint32_t offset = 0;
    if (DarOffsetOGGSeek(objetivo, offset) != 0) {
        offset = 0;
    }
    // A decoder started at a page gives nothing for that page's first packet: when the target
    // lies there, only a decode from the start reaches it.
    if (BuscarDesde(offset, objetivo) == EBusqueda::Tarde && offset != 0) {
        BuscarDesde(0, objetivo);
    }
}

CCargadorStreamOGGs::EBusqueda CCargadorStreamOGGs::BuscarDesde(uint32_t offset,
                                                                uint32_t objetivo) {
    pendiente.clear();
    inicioPendiente = 0;
    decodificador->Reiniciar(offset);
    // Page by page, keeping only the PCM of pages that end after the target.
    while (decodificador->SiguientePagina()) {
        ogg_stream_pagein(&decodificador->stream, &decodificador->pagina);
        while (decodificador->PaqueteEnPaginas()) {
            decodificador->Sintetizar();
            while (TomarPCM(kFramesPorPaso) > 0) {
            }
        }
        const int64_t granulo = ogg_page_granulepos(&decodificador->pagina);
        if (granulo < 0) {
            continue;
        }
        // The PCM decoded so far ends at the page's granule position.
        const uint64_t fin = uint64_t(granulo) * kBytesFrame;
        if (fin <= objetivo) {
            pendiente.clear();
            continue;
        }
        if (fin - objetivo > pendiente.size()) {
            pendiente.clear();
            return EBusqueda::Tarde;
        }
        inicioPendiente = pendiente.size() - size_t(fin - objetivo);
        return EBusqueda::Hallada;
    }
    pendiente.clear();
    return EBusqueda::Fin;
}

bool CCargadorStreamOGGs::OggVorbisGetNewPCMData() {
    for (;;) {
        if (TomarPCM(kFramesPorPaso) > 0) {
            return true;
        }
        if (!decodificador->SiguientePaquete()) {
            return false;
        }
        decodificador->Sintetizar();
    }
}

uint32_t CCargadorStreamOGGs::TomarPCM(uint32_t frames) {
    float** pcm = nullptr;
    const int disponibles = vorbis_synthesis_pcmout(&decodificador->dsp, &pcm);
    if (disponibles <= 0) {
        return 0;
    }
    const uint32_t tomados = std::min(uint32_t(disponibles), frames);
    const size_t inicio = pendiente.size();
    pendiente.resize(inicio + size_t(tomados) * kBytesFrame);
    ConvertBufferFloatToInt(pendiente.data() + inicio, pcm, decodificador->info.channels,
                            tomados);
    vorbis_synthesis_read(&decodificador->dsp, int(tomados));
    return tomados;
}

CCargadorStreamDatosSonido* CreateCargadorStreamOGGs() {
    return new (std::nothrow) CCargadorStreamOGGs();
}

void DestroyCargadorStreamOGGs(CCargadorStreamDatosSonido* cargador) {
    DestroyCargadorStreamDatosSonido(cargador);
}
