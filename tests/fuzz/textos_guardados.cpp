// Arbitrary bytes read as the texts of a saved game's record, through the save context's text
// savers in a row: a heap text, a wide heap text, a text in a fixed buffer, a wide text in a
// fixed buffer, a list of texts and an optional raw block. The load must neither crash nor trip
// a sanitizer, and what loads must save and load again as the same texts. The fixed buffers are
// small, so that longer stored texts are cut on load.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/GestorMemoria.h"
#include "tests/fuzz/MundoFuzz.h"

namespace {

constexpr int kTamBloque = 24;
constexpr int kTamCadenaFija = 12;
constexpr int kTamOpcional = 16;

struct TTextos {
    TTextos() = default;
    ~TTextos() {
        Liberar(texto);
        Liberar(ancho);
        LiberarListaTextos(&lista);
    }
    TTextos(const TTextos&) = delete;
    TTextos& operator=(const TTextos&) = delete;

    int Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
        int resultado = 0;
        SerializarTexto(archivo, contexto, &resultado, &texto);
        SerializarTextoAncho(archivo, contexto, &resultado, &ancho);
        SerializarBloque(archivo, contexto, &resultado, bloque, kTamBloque);
        SerializarCadenaFija(archivo, contexto, &resultado, cadenaFija, kTamCadenaFija);
        SerializarListaTextos(archivo, contexto, &resultado, &lista);
        SerializarBloqueOpcional(archivo, contexto, &resultado, &opcional, kTamOpcional);
        return resultado;
    }

    char* texto = nullptr;
    char16_t* ancho = nullptr;
    char bloque[kTamBloque] = {};
    char16_t cadenaFija[kTamCadenaFija] = {};
    CLista<char*> lista;
    uint8_t bufferOpcional[kTamOpcional] = {};
    void* opcional = bufferOpcional;
};

// Both absent, or the same text up to its terminator: that is what a save keeps.
template <class T>
bool MismoTexto(const T* a, const T* b) {
    if (!a || !b) {
        return a == b;
    }
    return std::basic_string_view<T>(a) == std::basic_string_view<T>(b);
}

bool MismaLista(const CLista<char*>& a, const CLista<char*>& b) {
    if (a.DarNumElementos() != b.DarNumElementos()) {
        return false;
    }
    const TNodoLista<char*>* otro = b.DarCabeza();
    for (const TNodoLista<char*>* nodo = a.DarCabeza(); nodo;
         nodo = nodo->siguiente, otro = otro->siguiente) {
        if (!MismoTexto(nodo->elemento, otro->elemento)) {
            return false;
        }
    }
    return true;
}

bool MismoOpcional(const TTextos& a, const TTextos& b) {
    if (!a.opcional || !b.opcional) {
        return a.opcional == b.opcional;
    }
    return std::memcmp(a.opcional, b.opcional, kTamOpcional) == 0;
}

bool Iguales(const TTextos& a, const TTextos& b) {
    return MismoTexto(a.texto, b.texto) && MismoTexto(a.ancho, b.ancho) &&
           MismoTexto(a.bloque, b.bloque) && MismoTexto(a.cadenaFija, b.cadenaFija) &&
           MismaLista(a.lista, b.lista) && MismoOpcional(a, b);
}

// A copy from Reservar, as the savers and the list own their texts.
template <class T>
T* Copiar(std::basic_string_view<T> texto) {
    auto* copia = static_cast<T*>(Reservar((texto.size() + 1) * sizeof(T)));
    fuzz::Exigir(copia != nullptr, "a seed text is not made");
    texto.copy(copia, texto.size());
    copia[texto.size()] = 0;
    return copia;
}

// Every text present, one of them empty; and every text absent or empty.
void GuardarSemillas(const char* carpeta, const CContextoSerializacion& contexto) {
    TTextos llenos;
    llenos.texto = Copiar<char>("Legio X Gemina");
    llenos.ancho = Copiar<char16_t>(u"Ca\u00f1ada del r\u00edo");
    std::strcpy(llenos.bloque, "puerta norte");
    std::u16string_view(u"Sur").copy(llenos.cadenaFija, 3);
    for (const char* texto : {"primero", "", "el tercer texto de la lista"}) {
        fuzz::Exigir(llenos.lista.Anyadir(Copiar<char>(texto)) != nullptr,
                     "a seed list is not made");
    }
    std::memset(llenos.bufferOpcional, 0xA5, kTamOpcional);
    fuzz::GuardarSemilla(carpeta, "llenos.sav", &llenos, contexto);

    TTextos vacios;
    vacios.opcional = nullptr;
    fuzz::GuardarSemilla(carpeta, "vacios.sav", &vacios, contexto);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const CContextoSerializacion contexto;
    if (const char* carpeta = fuzz::CarpetaSemillas()) {
        GuardarSemillas(carpeta, contexto);
    }
    fuzz::ComprobarCargaGuardado<TTextos>(
        "textos.sav", datos, tamano, contexto, [](TTextos*) {}, Iguales);
    return 0;
}
