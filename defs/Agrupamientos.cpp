#include "defs/Agrupamientos.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/AleatorioProceso.h"
#include "base/LectorDatos.h"
#include "base/VectorDinamico.h"
#include "defs/Danyo.h"

namespace {

const char kFicheroAgrupamientos[] = "Def\\DefAgrupamientos.dat";
const char kNombrePorDefecto[] = "DEFAULT";
constexpr float kPesoMinimo = 0.000001f;
constexpr int kNumPesos = 5;
constexpr int32_t kPuntosLista = 100;

enum : int32_t { PC_GRUPO = 0 };
enum : int32_t { PC_NOMBRE = 0, PC_UNIDAD = 1 };
enum : int32_t { PC_TIPO = 0, PC_PESO = 1, PC_SUSTITUTO = 2 };

const TPalabraClave kClaves[] = {{PC_GRUPO, "*GRUPO"}};
const TPalabraClave kClavesAgrupamiento[] = {{PC_NOMBRE, "*NOMBRE"}, {PC_UNIDAD, "*UNIDAD"}};
const TPalabraClave kClavesEntrada[] = {
    {PC_TIPO, "*TIPO"},
    {PC_PESO, "*PESO"},
    {PC_SUSTITUTO, "*SUSTITUTO"},
};

CLista<TAgrupamiento*> agrupamientos;
bool cargados = false;
CMundo* mundo = nullptr;

// A copy of the vector's elements in a block of their own; null for none or when out of memory.
template <class T>
T* CopiarElementos(const CVectorDinamico<T>& vector) {
    const int numero = vector.DarNumElementos();
    if (numero == 0) {
        return nullptr;
    }
    auto* copia = static_cast<T*>(Reservar(sizeof(T) * numero));
    if (copia) {
        std::memcpy(static_cast<void*>(copia), vector.DarElementos(), sizeof(T) * numero);
    }
    return copia;
}

void LiberarEntradas(TEntradaAgrupamiento* entradas, int numero) {
    for (int i = 0; i < numero; i++) {
        Liberar(entradas[i].sustitutos);
    }
}

void LiberarAgrupamiento(TAgrupamiento* agrupamiento) {
    LiberarEntradas(agrupamiento->entradas, agrupamiento->numEntradas);
    Liberar(agrupamiento->entradas);
    DestruirDefinicion(agrupamiento);
}

// Moves the substitutes read into the entry's own block. Returns 1 when out of memory.
int GuardarSustitutos(TEntradaAgrupamiento* entrada,
                      const CVectorDinamico<TSustitutoAgrupamiento>& sustitutos) {
    entrada->sustitutos = CopiarElementos(sustitutos);
    if (sustitutos.DarNumElementos() > 0 && !entrada->sustitutos) {
        return 1;
    }
    entrada->numSustitutos = sustitutos.DarNumElementos();
    return 0;
}

// Moves the entries read into the composition's own block. Returns 1 when out of memory (the
// entries' substitutes are then freed).
int GuardarEntradas(TAgrupamiento* agrupamiento,
                    const CVectorDinamico<TEntradaAgrupamiento>& entradas) {
    agrupamiento->entradas = CopiarElementos(entradas);
    if (entradas.DarNumElementos() > 0 && !agrupamiento->entradas) {
        LiberarEntradas(entradas.DarElementos(), entradas.DarNumElementos());
        return 1;
    }
    agrupamiento->numEntradas = entradas.DarNumElementos();
    return 0;
}

// Reads an entry block (its status is always 0). Returns 1 only when out of memory.
int LeerEntrada(CLectorDatos* lector, TEntradaAgrupamiento* entrada) {
    CVectorDinamico<TSustitutoAgrupamiento> sustitutos;
    if (sustitutos.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        return 1;
    }
    int memoria = 0;
    // An entry yields 0 whatever its block holds: only memory can fail it.
    static_cast<void>(LeerBloque(lector, kClavesEntrada, [&](int32_t id, CLectorDatos* bloque) {
        TSustitutoAgrupamiento sustituto = {};
        switch (id) {
        case PC_TIPO: LeerTexto(bloque, entrada->tipo); break;
        case PC_PESO: bloque->LeerFloat(&entrada->peso, 0.0f); break;
        case PC_SUSTITUTO:
            LeerTexto(bloque, sustituto.nombre);
            bloque->LeerFloat(&sustituto.factor, 1.0f);
            memoria |= sustitutos.Insertar(sustituto, -1);
            break;
        default: break;
        }
        return 0;
    }));
    return memoria | GuardarSustitutos(entrada, sustitutos);
}

// Reads a composition block into a new record with its weights normalised. Returns the block's
// open status (or 1 when out of memory) and the record through the output on success.
int LeerAgrupamiento(CLectorDatos* lector, TAgrupamiento** salida) {
    CVectorDinamico<TEntradaAgrupamiento> entradas;
    TAgrupamiento* agrupamiento = CrearDefinicion<TAgrupamiento>();
    if (!agrupamiento || entradas.Init(kPasoVectorDinamico, kPasoVectorDinamico) != 0) {
        DestruirDefinicion(agrupamiento);
        return 1;
    }
    std::strcpy(agrupamiento->nombre, kNombrePorDefecto);
    int memoria = 0;
    int estado = LeerBloque(lector, kClavesAgrupamiento, [&](int32_t id, CLectorDatos* bloque) {
        if (id == PC_NOMBRE) {
            bloque->LeerToken(agrupamiento->nombre, kLongitudNombreAgrupamiento, false);
        } else if (id == PC_UNIDAD) {
            TEntradaAgrupamiento entrada = {};
            memoria |= LeerEntrada(bloque, &entrada);
            if (entradas.Insertar(entrada, -1) != 0) {
                Liberar(entrada.sustitutos);
                memoria = 1;
            }
        }
        return 0;
    });
    memoria |= GuardarEntradas(agrupamiento, entradas);
    if (estado == 0 && memoria != 0) {
        estado = 1;
    }
    if (estado != 0) {
        LiberarAgrupamiento(agrupamiento);
        return estado;
    }
    NormalizarPesos(agrupamiento);
    *salida = agrupamiento;
    return 0;
}

// Appends troops of the group until the soldier sum reaches the target; each counts its soldiers
// times the factor. Returns false when the group ran out first.
bool TomarTropas(CFuenteTropas* cpu, const char* grupo, float factor, int32_t objetivo,
                 int32_t* suma, CLista<int32_t>* elegidas) {
    while (*suma < objetivo) {
        const int32_t handle = cpu->DarTropaLibre(grupo, elegidas);
        const int32_t numUnidades = handle < 0 ? -1 : cpu->DarNumUnidades(handle);
        if (numUnidades < 0 || !elegidas->Anyadir(handle)) {
            return false;
        }
        // The factor comes from the file: a huge one must not overflow the sum.
        const int64_t nuevaSuma =
            int64_t{*suma} + TruncarAEntero(static_cast<float>(numUnidades) * factor);
        *suma = static_cast<int32_t>(
            std::clamp<int64_t>(nuevaSuma, INT32_MIN, INT32_MAX));
    }
    return true;
}

// The soldiers of a troop not chosen yet that belongs to the group; -1 for any other handle.
int32_t SoldadosSiCasa(CFuenteTropas* fuente, const CLista<int32_t>* elegidas, int32_t handle,
                       const char* grupo) {
    if (elegidas->Buscar(handle) || !fuente->EstaEnGrupo(handle, grupo)) {
        return -1;
    }
    return fuente->DarNumUnidades(handle);
}

}  // namespace

int CargarAgrupamientos(CMundo* nuevo) {
    LiberarAgrupamientos();
    agrupamientos.Init();
    mundo = nuevo;
    const int estado = LeerFicheroAgrupamientos(kFicheroAgrupamientos);
    cargados = estado == 0;
    return estado;
}

int LeerFicheroAgrupamientos(const char* fichero) {
    return LeerFicheroDatos(fichero, kClaves, true, [](int32_t, CLectorDatos* lector) {
        TAgrupamiento* agrupamiento = nullptr;
        int estado = LeerAgrupamiento(lector, &agrupamiento);
        if (estado == 0 && !agrupamientos.Anyadir(agrupamiento)) {
            LiberarAgrupamiento(agrupamiento);
            estado = 1;
        }
        return estado;
    });
}

void LiberarAgrupamientos() {
    // Compositions read before a failure are freed too, although the flag never went up.
    while (auto* nodo = agrupamientos.DarCabeza()) {
        LiberarAgrupamiento(nodo->elemento);
        agrupamientos.QuitarNodo(nodo);
    }
    cargados = false;
}

bool AgrupamientosCargados() {
    return cargados;
}

CLista<TAgrupamiento*>* DarListaAgrupamientos() {
    return &agrupamientos;
}

CMundo* DarMundoAgrupamientos() {
    return mundo;
}

TAgrupamiento* BuscarAgrupamiento(const char* nombre) {
    for (CIteradorLista<TAgrupamiento*> it(&agrupamientos); !it.Terminado(); it.Siguiente()) {
        if (nombre && std::strcmp(it.DarElemento()->nombre, nombre) == 0) {
            return it.DarElemento();
        }
    }
    return nullptr;
}

void NormalizarPesos(TAgrupamiento* agrupamiento) {
    float suma = 0.0f;
    for (int i = 0; i < agrupamiento->numEntradas; i++) {
        suma += agrupamiento->entradas[i].peso;
    }
    // A composition without weight has no shares to keep: dividing would make them all NaN.
    if (suma == 0.0f) {
        return;
    }
    for (int i = 0; i < agrupamiento->numEntradas; i++) {
        agrupamiento->entradas[i].peso /= suma;
    }
}

void RepartirPesosAleatorios(float* pesos, uint32_t mascaraFijos) {
    float libre = 1.0f;
    for (int i = 0; i < kNumPesos; i++) {
        libre -= pesos[i];
    }
    float partes[kNumPesos];
    float suma = 0.0f;
    int numLibres = 0;
    for (int i = 0; i < kNumPesos; i++) {
        if (!(mascaraFijos & (1u << i))) {
            partes[numLibres] = static_cast<float>(AleatorioProceso()) * 0.00003051851f;
            suma += partes[numLibres++];
        }
    }
    int k = 0;
    for (int i = 0; i < kNumPesos; i++) {
        if (!(mascaraFijos & (1u << i))) {
            // All draws 0 would divide by zero: the free share is then split evenly.
            const float parte = suma > 0.0f ? partes[k] / suma : 1.0f / numLibres;
            pesos[i] = libre * parte;
            k++;
        }
    }
}

void SeleccionarTropasAgrupamiento(CFuenteTropas* cpu, const TAgrupamiento* agrupamiento,
                                   int32_t total, CLista<int32_t>* elegidas) {
    elegidas->Init();
    for (int i = 0; i < agrupamiento->numEntradas; i++) {
        const TEntradaAgrupamiento& entrada = agrupamiento->entradas[i];
        if (!(entrada.peso > kPesoMinimo)) {
            continue;
        }
        const int32_t objetivo = TruncarAEntero(static_cast<float>(total) * entrada.peso);
        int32_t suma = 0;
        if (TomarTropas(cpu, entrada.tipo, 1.0f, objetivo, &suma, elegidas)) {
            continue;
        }
        for (int s = 0; s < entrada.numSustitutos; s++) {
            const TSustitutoAgrupamiento& sustituto = entrada.sustitutos[s];
            if (TomarTropas(cpu, sustituto.nombre, sustituto.factor, objetivo, &suma, elegidas)) {
                break;
            }
        }
    }
}

void SeleccionarTropasDeLista(CFuenteTropas* fuente, CLista<int32_t>* tropas,
                              const TAgrupamiento* agrupamiento, CLista<int32_t>* elegidas) {
    elegidas->Init();
    for (int i = 0; i < agrupamiento->numEntradas; i++) {
        const TEntradaAgrupamiento& entrada = agrupamiento->entradas[i];
        const int32_t objetivo = TruncarAEntero(entrada.peso * kPuntosLista);
        int32_t suma = 0;
        CIteradorLista<int32_t> it(tropas);
        for (; objetivo != 0 && suma < objetivo && !it.Terminado(); it.Siguiente()) {
            const int32_t handle = it.DarElemento();
            const int32_t numUnidades = SoldadosSiCasa(fuente, elegidas, handle, entrada.tipo);
            if (numUnidades >= 0 && elegidas->Anyadir(handle)) {
                suma += numUnidades;
            }
        }
    }
}
