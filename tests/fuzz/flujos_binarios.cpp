// Arbitrary bytes read as a chunked binary file (chunk headers, nested chunks, length-prefixed
// texts) and as a save file through the serializer's reading side: every read must end with a
// result, never a crash, a sanitizer report or an allocation sized by an unchecked count.
#include <cstdint>
#include <cstdio>
#include <string>

#include "FicheroTemporal.h"
#include "base/Archivo.h"
#include "base/Fichero.h"
#include "base/Lista.h"
#include "base/VectorDinamico.h"

namespace {

// Chunks inside chunks, as the binary data files nest them.
constexpr int kProfundidadMaxima = 4;

// Reads the texts a chunk may start with, then walks the chunks inside it up to its end.
void LeerBloques(CFichero* fichero, int64_t fin, int profundidad) {
    TCabeceraBloque cabecera;
    while (fichero->DarPosicion() < fin && LeerCabeceraBloque(cabecera, fichero) == 0) {
        char texto[16];
        char16_t ancho[8];
        switch (cabecera.identificador & 3) {
        case 0: fichero->LeerTexto(texto, sizeof texto); break;
        case 1: fichero->LeerTextoAncho(ancho, sizeof ancho / sizeof ancho[0]); break;
        case 2: fichero->LeerEntero(); break;
        default:
            if (profundidad < kProfundidadMaxima) {
                LeerBloques(fichero, cabecera.inicio + cabecera.tamano, profundidad + 1);
            }
            break;
        }
        if (SaltarFinBloque(cabecera, fichero) != 0) {
            return;
        }
    }
}

void LeerFichero(const char* ruta) {
    CFichero* fichero = AbrirFichero(ruta, FICHERO_LECTURA_BINARIA);
    if (!fichero) {
        return;
    }
    LeerBloques(fichero, fichero->DarTamano(), 0);
    // The same bytes as plain length-prefixed texts, one after another, into a small buffer and
    // into none.
    const bool rebobinado = !fichero->Posicionar(0, FICHERO_DESDE_INICIO);
    while (rebobinado && !fichero->FinDeFichero()) {
        char texto[4];
        char16_t ancho[300];
        const int64_t antes = fichero->DarPosicion();
        fichero->LeerTexto(texto, sizeof texto);
        fichero->LeerTextoAncho(ancho, sizeof ancho / sizeof ancho[0]);
        fichero->LeerTexto(nullptr, 0);
        if (fichero->DarPosicion() == antes) {
            break;
        }
    }
    CerrarFichero(fichero);
}

// An owned element of a saved array: a few fields of its own.
struct TElemento {
    int valor = 0;
    char nombre[8] = {};
    int Serializar(CArchivo* archivo, CContextoSerializacion*) {
        int resultado = SaltarBloqueArchivo(archivo);
        resultado |= archivo->SerializarEntero(&valor);
        return resultado | archivo->SerializarTexto(nombre, sizeof nombre);
    }
};

// A diplomacy entry of a saved record: saved by its own routine.
struct TEntradaDiplomacia {
    int32_t valores[2] = {};
};

int SerializarEntradaDiplomacia(TEntradaDiplomacia* entrada, CArchivo* archivo,
                                CContextoSerializacion*) {
    return archivo->SerializarBytes(entrada->valores, 4, 2);
}

// The records of other modules that the archive saves.
int LeerRegistros(CArchivo& archivo) {
    TParEnteros par{};
    TOrdenControl orden;
    TRegistroDiplomacia<TEntradaDiplomacia> registro;
    int resultado = SerializarPar(&par, &archivo, nullptr);
    if (resultado == 0) {
        resultado = SerializarOrdenControl(&orden, &archivo, nullptr);
    }
    return resultado != 0 ? resultado : SerializarRegistroDiplomacia(&registro, &archivo, nullptr);
}

// One pass of every typed read; false once the archive reports an error.
bool LeerCampos(CArchivo& archivo, CLista<int*>& referencias) {
    int entero = 0;
    int32_t entero32 = 0;
    bool si = false;
    char byte = 0;
    float real = 0.0f, vector[3] = {};
    int32_t par[2] = {};
    char texto[32];
    char16_t ancho[16];
    uint8_t bytes[5];
    int resultado = SaltarBloqueArchivo(&archivo);
    resultado |= archivo.SerializarMarca();
    resultado |= archivo.SerializarEntero16(&entero);
    resultado |= archivo.SerializarWord(&entero);
    resultado |= archivo.SerializarByteEntero(&entero);
    resultado |= archivo.SerializarEntero(&entero);
    resultado |= archivo.SerializarEntero32(&entero32);
    resultado |= archivo.SerializarBool(&si);
    resultado |= archivo.SerializarByte(&byte);
    resultado |= archivo.SerializarFloat(&real);
    resultado |= archivo.SerializarTexto(texto, sizeof texto);
    resultado |= archivo.SerializarTextoAncho(ancho, sizeof ancho / sizeof ancho[0]);
    resultado |= archivo.SerializarVector2(vector);
    resultado |= archivo.SerializarVector3(vector);
    resultado |= archivo.SerializarPar(par);
    resultado |= archivo.SerializarBytes(bytes, 1, sizeof bytes);
    if (resultado != 0) {
        return false;
    }
    CLista<TTernaEnteros> ternas;
    CLista<TParEnteros> pares;
    CLista<TEntero32> enteros;
    resultado |= archivo.SerializarListaTernas(&ternas);
    resultado |= archivo.SerializarListaPares(&pares);
    resultado |= archivo.SerializarListaEnteros(&enteros);

    int* apuntado = nullptr;
    CLista<int*> lista;
    CVectorDinamico<int*> vectorReferencias;
    CVectorDinamico<TElemento*> objetos;
    SerializarReferencia(&archivo, nullptr, &resultado, &apuntado, &referencias);
    SerializarListaReferencias(&archivo, nullptr, &resultado, &lista, &referencias);
    SerializarVectorReferencias(&archivo, nullptr, &resultado, &vectorReferencias, &referencias);
    SerializarVectorObjetos(&archivo, nullptr, &resultado, &objetos);
    for (int i = 0; i < objetos.DarNumElementos(); ++i) {
        delete objetos[i];
    }
    return resultado == 0 && LeerRegistros(archivo) == 0;
}

void LeerPartida(const char* ruta, bool saltarBloques) {
    CArchivoFichero archivo;
    archivo.Abrir();
    archivo.PonerFichero(AbrirFichero(ruta, FICHERO_LECTURA_BINARIA));
    archivo.PonerEscribiendo(false);
    archivo.PonerSaltarBloques(saltarBloques);
    int a = 1, b = 2, c = 3;
    CLista<int*> referencias;
    referencias.Anyadir(&a);
    referencias.Anyadir(nullptr);
    referencias.Anyadir(&b);
    referencias.Anyadir(&c);
    while (archivo.DarBytesRestantes() > 0 && LeerCampos(archivo, referencias)) {
    }
    archivo.Cerrar();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const std::string ruta = fuzz::EscribirTemporal("flujo", datos, tamano);
    if (ruta.empty()) {
        return 0;
    }
    LeerFichero(ruta.c_str());
    LeerPartida(ruta.c_str(), false);
    LeerPartida(ruta.c_str(), true);
    std::remove(ruta.c_str());
    return 0;
}
