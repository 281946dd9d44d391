/*
 * Opens an audio player on a single music file or on the files a descriptor names, then passes
 * requests for format, data, length, loop and rewind to it. AbrirMusica must come before these:
 * the inherited Init sets the started flag but creates no player, so the methods test the player
 * pointer, not the flag. With no player, GetInfo and GetDatosSonido return 1, while the length and
 * the loop bounds read as 0.
 */
#include "sound/CargadorStreamMP3.h"

#include <new>
#include <string>

#include "base/LectorDatos.h"
#include "video/AudioPlayer.h"

namespace {

// The text after the last point of the name without its folders.
std::string Extension(const std::string& nombre) {
    // Cutting the folders first keeps a point in a folder name from counting: "musica.v2\tema"
    // gives an empty extension, not "v2\tema".
    const size_t barra = nombre.find_last_of("\\/");
    const std::string base = barra == std::string::npos ? nombre : nombre.substr(barra + 1);
    const size_t punto = base.rfind('.');
    return punto == std::string::npos ? std::string() : base.substr(punto + 1);
}

// Compares in upper case, so "tema.smd" counts as a descriptor too; only a to z are changed,
// whatever the locale.
bool EsDescriptor(const char* nombre) {
    std::string extension = Extension(nombre);
    for (char& c : extension) {
        c = char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return extension == "SMD";
}

}  // namespace

CCargadorStreamMP3s::~CCargadorStreamMP3s() {
    // The player was given the address of creador, so it has to go here, before that member is
    // destroyed.
    End();
}

TError CCargadorStreamMP3s::AbrirMusica(const char* nombre, const char* carpeta, bool conBucle) {
    // A loader can be reused: the previous player goes first, since its pointer is about to be
    // overwritten.
    End();
    iniciado = true;
    player = CreateAudioPlayer();
    TError resultado = 1;
    if (player) {
        const CAudioPlayer::TInfo info{nombre, nullptr, 0, 0, 0};
        resultado = EsDescriptor(nombre) ? AbrirDescriptor(nombre, carpeta, conBucle)
                                         : player->Init(info, &creador, conBucle, nullptr);
    }
    if (resultado != 0) {
        End();
        return 1;
    }
    return 0;
}

TError CCargadorStreamMP3s::AbrirDescriptor(const char* nombre, const char* carpeta,
                                            bool conBucle) {
    // The ids double as indices: 0 and 1 select the file name, and 2 to 4 less kInicioLoop select
    // the bound, so *FININTRO (4) lands in valores[2]. Reordering them would break both.
    enum : int32_t { kIntro, kLoop, kInicioLoop, kFinLoop, kFinIntro };
    static const TPalabraClave kPalabras[] = {{kIntro, "*FICHEROINTRO"},
                                              {kLoop, "*FICHEROLOOP"},
                                              {kInicioLoop, "*INILOOP"},
                                              {kFinLoop, "*FINLOOP"},
                                              {kFinIntro, "*FININTRO"}};
    CLectorDatos descriptor;
    if (descriptor.Abrir(nombre, false) != 0 ||
        !descriptor.RegistrarPalabrasClave(kPalabras, int(std::size(kPalabras)))) {
        return 1;
    }
    std::string ficheros[2];
    uint32_t valores[3] = {};
    int32_t id = 0;
    while (descriptor.SiguientePalabraClave(&id)) {
        if (id == kIntro || id == kLoop) {
            char fichero[kTamTokenLector] = {};
            descriptor.LeerToken(fichero, sizeof fichero, false);
            ficheros[id] = std::string(carpeta) + "\\" + fichero;
        } else {
            int valor = 0;
            descriptor.LeerHex(&valor, 0);
            valores[id - kInicioLoop] = uint32_t(valor);
        }
    }
    descriptor.Cerrar(false);
    // info only borrows the text of ficheros, which lives until this function returns. A
    // descriptor without a loop file passes null for it.
    const CAudioPlayer::TInfo info{ficheros[0].c_str(),
                                   ficheros[1].empty() ? nullptr : ficheros[1].c_str(),
                                   valores[0], valores[1], valores[2]};
    return player->Init(info, &creador, conBucle, nullptr);
}

void CCargadorStreamMP3s::End() {
    DestroyAudioPlayer(player);
    // A null pointer marks the loader closed and keeps the destructor's End from destroying the
    // same player again.
    player = nullptr;
    CCargadorStreamDatosSonido::End();
}

TError CCargadorStreamMP3s::GetInfo(int32_t& canales, int32_t& frecuencia, int32_t& bits,
                                    uint32_t& bytes) {
    uint32_t c = 0, f = 0, b = 0;
    bytes = 0;
    if (!player || player->GetInfo(&c, &f, &b, &bytes) != 0) {
        return 1;
    }
    canales = int32_t(c);
    frecuencia = int32_t(f);
    bits = int32_t(b);
    return 0;
}

TError CCargadorStreamMP3s::GetDatosSonido(uint32_t posicion, uint32_t bytes, void* buffer,
                                           uint32_t& entregados, const TPlayValues* bucle) {
    entregados = 0;
    if (!player) {
        return 1;
    }
    TAPPlayValues valores;
    if (bucle) {
        valores = {uint32_t(bucle->inicioBucle), uint32_t(bucle->finBucle)};
    }
    return player->GetDatosSonido(posicion, bytes, static_cast<uint8_t*>(buffer), &entregados,
                                  bucle ? &valores : nullptr);
}

uint32_t CCargadorStreamMP3s::GetNumBytesSonido() {
    return player ? player->GetNumBytesSonido() : 0;
}

void CCargadorStreamMP3s::GetLoopInfo(uint32_t& inicio, uint32_t& fin) {
    inicio = fin = 0;
    if (player) {
        player->GetLoopInfo(&inicio, &fin);
    }
}

uint32_t CCargadorStreamMP3s::Reset() {
    if (player) {
        player->Reset();
    }
    return 0;
}

CCargadorStreamMP3s* CreateCargadorStreamMP3s() {
    return new (std::nothrow) CCargadorStreamMP3s();
}

void DestroyCargadorStreamMP3s(CCargadorStreamMP3s* cargador) {
    delete cargador;
}
