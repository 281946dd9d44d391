/*
 * Builds the list of playable missions from a text file of keyword blocks and frees it again.
 * Loading empties the old list, then turns the blocks one by one into heap entries, opening the
 * mission file an entry names to fetch its texts. An entry stays only if it has a variant and the
 * mission file it names, if there is one, could be opened. The list owns its entries, while the
 * settings may point at one of them, so emptying clears that pointer too.
 */
#include "frontend/CatalogoMisiones.h"

#include <cstring>
#include <iterator>
#include <new>
#include <string>

#include "frontend/Configuracion.h"
#include "base/GestorMemoria.h"
#include "base/LectorDatos.h"
#include "base/TablaTextos.h"
#include "base/Texto.h"

namespace {

enum TPalabraCatalogo : int32_t {
    CAT_MISION = 0,
    CAT_VARIANTE = 1,
    CAT_PREVIDEO = 2,
    CAT_POSTVIDEO = 3,
    CAT_FICHERO_MIS = 4,
    CAT_MAPA_MINI = 5,
    CAT_MAPA_GRANDE = 6,
};

constexpr TPalabraClave kPalabrasMision[] = {
    {CAT_VARIANTE, "*VARIANTE"},       {CAT_PREVIDEO, "*PREVIDEO"},
    {CAT_POSTVIDEO, "*POSTVIDEO"},     {CAT_FICHERO_MIS, "*FICHERO_MIS"},
    {CAT_MAPA_MINI, "*MAPA_MINI"},     {CAT_MAPA_GRANDE, "*MAPA_GRANDE"},
};

constexpr int kTamValor = 256;

// The copy includes the terminator: "abc" takes 4 units, which is 4 bytes as char and 8 as
// char16_t. Null when the memory cannot be reserved; texto itself must not be null.
template <class T>
T* Duplicar(const T* texto) {
    const size_t unidades = std::char_traits<T>::length(texto) + 1;
    T* copia = static_cast<T*>(Reservar(sizeof(T) * unidades));
    if (copia != nullptr) {
        std::memcpy(copia, texto, sizeof(T) * unidades);
    }
    return copia;
}

// Replaces an owned text with a copy of the new one.
template <class T>
void Reemplazar(T*& destino, const T* texto) {
    // The old text is freed before the new one is read, so texto must not point into destino.
    Liberar(destino);
    destino = Duplicar(texto);
}

// The string value of the current record (at most 255 characters) into an owned text.
void LeerTexto(CLectorDatos& lector, char*& destino) {
    char valor[kTamValor];
    lector.LeerToken(valor, sizeof(valor), false);
    Reemplazar(destino, valor);
}

// The value found at a keyword path of the mission file, read from its start; empty when absent.
void LeerValorMision(CLectorDatos& mision, const char* ruta, char* valor) {
    valor[0] = '\0';
    // Rewinding makes each lookup independent of the order in which the keywords stand in the
    // file.
    mision.Rebobinar();
    mision.LeerValorEnRuta(ruta, valor, kTamValor);
}

void LiberarMision(TMision* mision) {
    if (mision == nullptr) {
        return;
    }
    Liberar(mision->nombre);
    Liberar(mision->ficheroMision);
    Liberar(mision->minimapa);
    Liberar(mision->descripcion);
    Liberar(mision->videoAntes);
    Liberar(mision->videoDespues);
    Liberar(mision->mapaMini);
    Liberar(mision->mapaGrande);
    // The entry was built with placement new in reserved memory, so its destructor is run by hand,
    // which also destroys the variant array, before the memory goes back.
    mision->~TMision();
    Liberar(mision);
}

// Null covers both a failed reservation and a variant array that could not start, so the caller
// has a single failure to test.
TMision* NuevaMision() {
    void* memoria = Reservar(sizeof(TMision));
    if (memoria == nullptr) {
        return nullptr;
    }
    auto* mision = new (memoria) TMision{};
    mision->propietaria = true;
    if (mision->variantes.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        LiberarMision(mision);
        return nullptr;
    }
    return mision;
}

// Reads the shown name, the description and the minimap from the mission file. False when the
// file cannot be opened.
bool LeerFicheroMision(TMision* mision) {
    CLectorDatos lector;
    if (lector.Abrir(mision->ficheroMision, false) != 0) {
        return false;
    }
    char valor[kTamValor];
    LeerValorMision(lector, "*NOMBRE_MISION", valor);
    // The value is a text key that DarTexto turns into the shown name; an empty key skips the
    // lookup and gives an empty name.
    Reemplazar(mision->nombre, valor[0] != '\0' ? DarTexto(valor) : u"");
    LeerValorMision(lector, "*DESCRIPCION", valor);
    Reemplazar(mision->descripcion, valor);
    LeerValorMision(lector, "*ESCENARIO *MINIMAPA", valor);
    Reemplazar(mision->minimapa, valor);
    lector.Cerrar(false);
    return true;
}

}  // namespace

TVarianteMision* TMision::DarVarianteNivel(int32_t nivel) {
    const int32_t numero = variantes.DarNumElementos();
    if (numero == 0) {
        return nullptr;
    }
    // With 3 variants, level 1 gives index 1, level 5 gives index 2 and level -1 gives index 0.
    return &variantes[nivel < 0 ? 0 : (nivel < numero ? nivel : numero - 1)];
}

TVarianteMision* TMision::BuscarVariante(int32_t id) {
    for (int32_t i = 0; i < variantes.DarNumElementos(); ++i) {
        if (variantes[i].id == id) {
            return &variantes[i];
        }
    }
    return nullptr;
}

int32_t CCatalogoMisiones::Cargar(const char* nombreFichero) {
    Vaciar();
    if (misiones.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    Leer(nombreFichero);
    // Set even when the file could not be opened: the array is initialised by now and Vaciar has
    // to end it.
    cargado_ = true;
    return 0;
}

void CCatalogoMisiones::Vaciar() {
    // Until a Cargar has got past Init there is no array to end and there are no entries to free.
    if (cargado_) {
        LiberarEntradas();
        misiones.End();
    }
    cargado_ = false;
}

void CCatalogoMisiones::LiberarEntradas() {
    CConfiguracion* config = DarConfiguracion();
    for (int32_t i = 0; i < misiones.DarNumElementos(); ++i) {
        // The mission being played may be one of them.
        if (config->MisionCampanya == misiones[i]) {
            config->MisionCampanya = nullptr;
        }
        LiberarMision(misiones[i]);
    }
}

TMision* CCatalogoMisiones::BuscarMision(const char16_t* nombre) const {
    for (int32_t i = 0; i < misiones.DarNumElementos(); ++i) {
        if (CompararAnchoSinMayusculas(misiones[i]->nombre, nombre) == 0) {
            return misiones[i];
        }
    }
    return nullptr;
}

void CCatalogoMisiones::Leer(const char* nombreFichero) {
    CLectorDatos lector;
    if (lector.Abrir(nombreFichero, false) != 0) {
        return;
    }
    lector.RegistrarPalabraClave("*MISION", CAT_MISION);
    int32_t id;
    while (lector.SiguientePalabraClave(&id)) {
        if (id != CAT_MISION) {
            continue;
        }
        TMision* mision = LeerMision(lector);
        // The list owns the entry only once Insertar returns 0; a refused one is freed here and
        // reading goes on with the next block.
        if (mision != nullptr && misiones.Insertar(mision, -1) != 0) {
            LiberarMision(mision);
        }
    }
    lector.Cerrar(false);
}

TMision* CCatalogoMisiones::LeerMision(CLectorDatos& lector) {
    // The block has a reader of its own, so its keywords are registered apart from the outer
    // "*MISION".
    CLectorDatos bloque;
    if (bloque.AbrirBloque(&lector) != 0) {
        return nullptr;
    }
    bloque.RegistrarPalabrasClave(kPalabrasMision, int(std::size(kPalabrasMision)));
    TMision* mision = NuevaMision();
    // Turns false at the first failure, which ends the loop; it starts false when no entry could
    // be created.
    bool legible = mision != nullptr;
    int32_t id;
    while (legible && bloque.SiguientePalabraClave(&id)) {
        int valor;
        switch (id) {
        case CAT_VARIANTE:
            bloque.LeerEntero(&valor, 0);
            // "*VARIANTE 1" is stored as flags 0 and id 1: a new variant starts as not won.
            legible = mision->variantes.Insertar(TVarianteMision{0, valor}, -1) == 0;
            break;
        case CAT_PREVIDEO: LeerTexto(bloque, mision->videoAntes); break;
        case CAT_POSTVIDEO: LeerTexto(bloque, mision->videoDespues); break;
        case CAT_MAPA_MINI: LeerTexto(bloque, mision->mapaMini); break;
        case CAT_MAPA_GRANDE: LeerTexto(bloque, mision->mapaGrande); break;
        case CAT_FICHERO_MIS:
            LeerTexto(bloque, mision->ficheroMision);
            // The file name has to be in the entry first, because LeerFicheroMision opens it from
            // there.
            legible = LeerFicheroMision(mision);
            break;
        default: break;
        }
    }
    bloque.Cerrar(true);
    // A null entry also ends here, as legible is then false and the variants are not looked at;
    // LiberarMision accepts null.
    if (!legible || mision->variantes.DarNumElementos() == 0) {
        LiberarMision(mision);
        return nullptr;
    }
    return mision;
}

CCatalogoMisiones* DarCatalogoMisiones() {
    static CCatalogoMisiones catalogo;
    return &catalogo;
}
