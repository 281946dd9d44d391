/*
 * Gives one reading interface over two sources, a stdio stream or an entry of a zip archive, and
 * writes through the stream alone. AbrirFichero tries the disk first and then, for reading, the
 * archives. Numbers, length-prefixed strings and blocks are all built on Leer and Escribir and
 * stored little-endian, whatever the host's byte order. A block is written by reserving its
 * header, writing the content and then completing the size. Every opening closes what the object
 * held before, and most calls return 0 for success, while Posicionar returns true for failure.
 */
#include "base/Fichero.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "base/OrdenBytes.h"
#include "base/SistemaFicheros.h"
#include "platform/Fs.h"
#include "zipdll/Unzip.h"

namespace {

// The longest string the length form can carry.
constexpr size_t kLongitudMaxima = 0xffff;

// The C stdio mode of a set of flags; empty when the flags are refused. Appending always opens
// "a" ("a+" with reading): stdio reads only the first letter, so "wa" would truncate and "r+"
// would write over the start.
std::string ModoC(int modo) {
    bool leer = modo & FICHERO_LEER, escribir = modo & FICHERO_ESCRIBIR;
    bool anyadir = modo & FICHERO_ANYADIR;
    if ((leer && escribir && anyadir) || ((modo & FICHERO_BINARIO) && (modo & FICHERO_TEXTO))) {
        return {};
    }
    std::string c;
    if (anyadir) {
        // Appending wins over writing when both flags are set.
        c = leer ? "a+" : "a";
    } else if (escribir) {
        // "r+" keeps the content but needs an existing file; "w" creates the file or empties it.
        c = leer ? "r+" : "w";
    } else if (leer) {
        c = "r";
    }
    if (c.empty()) {
        return {};
    }
    if (modo & FICHERO_BINARIO) {
        c += "b";
    }
    return c;
}

// The mode a second object on an open file takes: a writer goes on without truncating what the
// first one wrote.
std::string ModoCReapertura(int modo) {
    std::string c = ModoC(modo);
    // "wb" becomes "r+b", as a second "w" would empty the file; reading and appending modes pass
    // unchanged.
    if (!c.empty() && c[0] == 'w') {
        c.replace(0, 1, "r+");
    }
    return c;
}

}  // namespace

CFichero::~CFichero() {
    Cerrar();
}

int CFichero::Abrir(const char* ruta, int nuevoModo) {
    return AbrirConModoC(ruta, nuevoModo, ModoC(nuevoModo));
}

int CFichero::AbrirConModoC(const char* ruta, int nuevoModo, const std::string& modoC) {
    Cerrar();
    // The length test leaves room for the terminator, which the strcpy below relies on. A refusal
    // leaves the object closed, since Cerrar has already run.
    if (!ruta || modoC.empty() || strlen(ruta) >= sizeof nombre) {
        return 1;
    }
    flujo = plat::OpenFile(ruta, modoC.c_str());
    if (!flujo) {
        return 1;
    }
    modo = nuevoModo;
    strcpy(nombre, ruta);
    abierto = true;
    return 0;
}

// Takes over an entry that the caller has already obtained from the archive: Cerrar will close it.
// A name too long for the buffer is cut.
int CFichero::AbrirEnArchivo(zipdll::Archive* nuevoArchivo, int nuevaEntrada, const char* ruta,
                             int nuevoModo) {
    Cerrar();
    archivo = nuevoArchivo;
    entrada = nuevaEntrada;
    modo = nuevoModo;
    snprintf(nombre, sizeof nombre, "%s", ruta ? ruta : "");
    abierto = true;
    return 0;
}

// Opens the same path again with a stream of its own and moves it to the other object's position,
// so the two then advance separately.
int CFichero::Reabrir(const CFichero* otro) {
    if (!otro || AbrirConModoC(otro->nombre, otro->modo, ModoCReapertura(otro->modo)) != 0) {
        return 1;
    }
    return Posicionar(otro->DarPosicion(), FICHERO_DESDE_INICIO) ? 1 : 0;
}

void CFichero::Cerrar() {
    if (abierto) {
        if (archivo) {
            archivo->CloseEntry(entrada);
        } else if (flujo) {
            fclose(flujo);
        }
    }
    flujo = nullptr;
    archivo = nullptr;
    abierto = false;
    // Forgets the remembered size, which would otherwise be reported for the next file opened with
    // this object.
    tamanoLectura = -1;
}

size_t CFichero::Leer(void* buffer, size_t tamElemento, size_t numElementos) {
    if (!abierto || !buffer || tamElemento == 0) {
        return 0;
    }
    if (!archivo) {
        return fread(buffer, tamElemento, numElementos, flujo);
    }
    size_t total = 0;
    size_t pedido = tamElemento * numElementos;
    // Dividing back reveals a product that wrapped around; such a request reads nothing.
    if (numElementos != 0 && pedido / numElementos != tamElemento) {
        return 0;
    }
    // The archive reads at most 32 bits' worth at a time.
    while (total < pedido) {
        size_t trozo = std::min<size_t>(pedido - total, 0x40000000);
        uint32_t leidos = 0;
        // Zero bytes also end the loop, otherwise a request running past the end of the entry
        // would never finish.
        if (archivo->Read(entrada, static_cast<uint8_t*>(buffer) + total, uint32_t(trozo),
                          &leidos) != 0 || leidos == 0) {
            break;
        }
        total += leidos;
    }
    // Only whole elements count: 10 bytes read as 4-byte elements return 2, although the position
    // has moved by all 10.
    return total / tamElemento;
}

size_t CFichero::Escribir(const void* buffer, size_t tamElemento, size_t numElementos) {
    // Archive entries cannot be written, so the count is 0 and callers see a failed write.
    if (!abierto || archivo || !buffer) {
        return 0;
    }
    return fwrite(buffer, tamElemento, numElementos, flujo);
}

bool CFichero::Posicionar(int64_t desplazamiento, int origen) {
    // The range test also protects the table below, which origen indexes.
    if (!abierto || origen < FICHERO_DESDE_INICIO || origen > FICHERO_DESDE_FINAL) {
        return true;
    }
    if (archivo) {
        return archivo->Seek(entrada, desplazamiento, origen) != 0;
    }
    static const int origenes[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return fseeko(flujo, off_t(desplazamiento), origenes[origen]) != 0;
}

int CFichero::Vaciar() {
    // A closed object or an archive entry has nothing to flush and counts as success.
    if (abierto && flujo) {
        return fflush(flujo) == 0 ? 0 : 1;
    }
    return 0;
}

int64_t CFichero::DarPosicion() const {
    if (!abierto) {
        return -1;
    }
    if (archivo) {
        int64_t posicion = -1;
        return archivo->Position(entrada, &posicion) == 0 ? posicion : -1;
    }
    // stdio raises the end mark only when a read tries to pass the last byte, so standing exactly
    // at the end still gives a position.
    return feof(flujo) ? -1 : int64_t(ftello(flujo));
}

int64_t CFichero::DarTamano() {
    if (!abierto) {
        return -1;
    }
    // A failed measurement leaves -1 here and is therefore tried again on the next call.
    if (tamanoLectura >= 0) {
        return tamanoLectura;
    }
    const int64_t tamano = MedirTamano();
    // Chunk readers ask at every header; a file only read keeps its size, and two seeks per
    // question cost more than the reads.
    if (!(modo & (FICHERO_ESCRIBIR | FICHERO_ANYADIR))) {
        tamanoLectura = tamano;
    }
    return tamano;
}

int64_t CFichero::MedirTamano() {
    if (archivo) {
        int64_t tamano = -1;
        return archivo->Size(entrada, &tamano) == 0 ? tamano : -1;
    }
    // The size is the position at the end of the stream, so the current position is saved first
    // and restored afterwards. Needs an open file, which DarTamano has checked.
    off_t aqui = ftello(flujo);
    if (aqui < 0 || fseeko(flujo, 0, SEEK_END) != 0) {
        return -1;
    }
    off_t tamano = ftello(flujo);
    fseeko(flujo, aqui, SEEK_SET);
    return int64_t(tamano);
}

bool CFichero::FinDeFichero() {
    if (!abierto) {
        return true;
    }
    // For a stream this turns true only after a read has fallen short, so a loop must also check
    // what its reads return. A closed file counts as ended.
    return archivo ? archivo->AtEnd(entrada) == zipdll::kAtEnd : feof(flujo) != 0;
}

uint8_t CFichero::LeerByte() {
    // A failed read gives 0, which callers cannot tell from a stored zero.
    uint8_t valor = 0;
    Leer(&valor, 1, 1);
    return valor;
}

bool CFichero::RetrocederByte() {
    return Posicionar(-1, FICHERO_DESDE_ACTUAL);
}

uint16_t CFichero::LeerWord() {
    // Starts at zero so that bytes missing at the end of the file count as 0: a lone 0x34 gives
    // 0x0034.
    uint8_t bytes[2] = {};
    Leer(bytes, 1, 2);
    return ValorLE16(bytes);
}

int32_t CFichero::LeerEntero() {
    uint8_t bytes[4] = {};
    Leer(bytes, 1, 4);
    return int32_t(ValorLE32(bytes));
}

float CFichero::LeerFloat() {
    // The bits are copied, not converted, so the float comes back exactly as stored.
    uint32_t bits = uint32_t(LeerEntero());
    float valor;
    memcpy(&valor, &bits, sizeof valor);
    return valor;
}

bool CFichero::LeerLongitud(size_t& longitud) {
    uint8_t corta = 0;
    if (Leer(&corta, 1, 1) != 1) {
        longitud = 0;
        return false;
    }
    // A first byte below 255 is the length itself; 255 announces a 16-bit length, so FF 2C 01
    // means 300. When bytes are missing the length is 0 and the result false.
    if (corta < 255) {
        longitud = corta;
        return true;
    }
    uint8_t bytes[2] = {};
    bool leida = Leer(bytes, 1, 2) == 2;
    longitud = leida ? ValorLE16(bytes) : 0;
    return leida;
}

size_t CFichero::LeerUnidades(void* buffer, size_t unidad, size_t cuenta, size_t capacidad) {
    // One unit is kept for the terminator. With cuenta 10 and capacidad 4, 3 units are stored, 7
    // are dropped and 10 is returned.
    size_t guardadas = capacidad == 0 ? 0 : std::min(cuenta, capacidad - 1);
    size_t leidas = Leer(buffer, unidad, guardadas);
    if (leidas < guardadas) {
        return leidas;
    }
    // What does not fit is read and dropped, so the position ends right after the string.
    uint8_t descarte[256];
    for (size_t resto = (cuenta - guardadas) * unidad; resto > 0;) {
        size_t trozo = std::min(resto, sizeof descarte);
        size_t bytes = Leer(descarte, 1, trozo);
        // The discard buffer holds an even number of bytes, so the 1 and 2 byte units used here
        // are not split between full chunks.
        leidas += bytes / unidad;
        if (bytes < trozo) {
            break;
        }
        resto -= trozo;
    }
    return leidas;
}

size_t CFichero::LeerCadena(void* buffer, size_t unidad, size_t capacidad, size_t& guardadas) {
    if (!buffer) {
        // Without a buffer the whole string is still read past, which lets a caller skip it.
        capacidad = 0;
    }
    size_t longitud = 0;
    // The result can be ignored because a failure sets the length to 0.
    LeerLongitud(longitud);
    size_t leidas = LeerUnidades(buffer, unidad, longitud, capacidad);
    // This is the index where the callers put the terminator. The return value counts units read
    // from the file, so one of capacidad or more means that the text was cut.
    guardadas = capacidad == 0 ? 0 : std::min(leidas, capacidad - 1);
    return leidas;
}

size_t CFichero::LeerTexto(char* buffer, size_t capacidad) {
    size_t guardados = 0;
    size_t leidos = LeerCadena(buffer, 1, capacidad, guardados);
    if (buffer && capacidad > 0) {
        buffer[guardados] = '\0';
    }
    return leidos;
}

size_t CFichero::LeerTextoAncho(char16_t* buffer, size_t capacidad) {
    size_t guardados = 0;
    size_t leidos = LeerCadena(buffer, 2, capacidad, guardados);
    if (buffer && capacidad > 0) {
        // The units were stored as the file's little-endian bytes.
        uint8_t* bytes = reinterpret_cast<uint8_t*>(buffer);
        for (size_t i = 0; i < guardados; ++i) {
            // Converts in place: each unit is computed from its own two bytes before being
            // overwritten, and no later unit depends on it.
            buffer[i] = char16_t(ValorLE16(bytes + 2 * i));
        }
        buffer[guardados] = u'\0';
    }
    return leidos;
}

int CFichero::EscribirByte(uint8_t valor) {
    return Escribir(&valor, 1, 1) == 1 ? 0 : 1;
}

int CFichero::EscribirWord(uint16_t valor) {
    uint8_t bytes[2] = {uint8_t(valor), uint8_t(valor >> 8)};
    return Escribir(bytes, 1, 2) == 2 ? 0 : 1;
}

int CFichero::EscribirEntero(int32_t valor) {
    uint32_t v = uint32_t(valor);
    uint8_t bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Escribir(bytes, 1, 4) == 4 ? 0 : 1;
}

int CFichero::EscribirFloat(float valor) {
    uint32_t bits;
    memcpy(&bits, &valor, sizeof bits);
    return EscribirEntero(int32_t(bits));
}

int CFichero::EscribirLongitud(size_t longitud) {
    // 255 itself already needs the long form, because that byte value is the marker LeerLongitud
    // looks for.
    if (longitud < 255) {
        return EscribirByte(uint8_t(longitud));
    }
    return EscribirByte(255) | EscribirWord(uint16_t(longitud));
}

int CFichero::EscribirTexto(const char* texto) {
    size_t longitud = texto ? strlen(texto) : 0;
    // Checked before anything is written: EscribirLongitud keeps 16 bits, so 65536 would be stored
    // as 0. A null text is written as an empty one.
    if (longitud > kLongitudMaxima || EscribirLongitud(longitud) != 0) {
        return 1;
    }
    return Escribir(texto ? texto : "", 1, longitud) == longitud ? 0 : 1;
}

int CFichero::EscribirTextoAncho(const char16_t* texto) {
    size_t longitud = 0;
    while (texto && texto[longitud]) {
        ++longitud;
    }
    if (longitud > kLongitudMaxima || EscribirLongitud(longitud) != 0) {
        return 1;
    }
    int resultado = 0;
    // Goes on after a failed unit; the combined result still reports it.
    for (size_t i = 0; i < longitud; ++i) {
        resultado |= EscribirWord(uint16_t(texto[i]));
    }
    return resultado;
}

CFichero* AbrirFichero(const char* nombre, int modo) {
    char ruta[kTamNombreFichero];
    if (RutaBajoRaiz(nombre, ruta, sizeof ruta) != 0) {
        return nullptr;
    }
    CFichero* fichero = new (std::nothrow) CFichero();
    if (!fichero) {
        return nullptr;
    }
    // The disk comes first, so a loose file takes precedence over an archive entry of the same
    // name.
    if (fichero->Abrir(ruta, modo) == 0) {
        return fichero;
    }
    if (modo & FICHERO_LEER) {
        // Entries are looked up by their name relative to the root, so the prefix is removed when
        // the path has it.
        const char* relativo = QuitarPrefijoRaiz(ruta);
        int entrada = 0;
        zipdll::Archive* archivo = BuscarEnArchivos(relativo ? relativo : ruta, &entrada);
        if (archivo) {
            fichero->AbrirEnArchivo(archivo, entrada, relativo ? relativo : ruta, modo);
            return fichero;
        }
    }
    delete fichero;
    return nullptr;
}

void CerrarFichero(CFichero* fichero) {
    // The destructor closes the stream or entry; null is accepted.
    delete fichero;
}

CFichero* DuplicarFichero(const CFichero* otro) {
    if (!otro || !otro->EstaAbierto()) {
        return nullptr;
    }
    CFichero* fichero = new (std::nothrow) CFichero();
    if (!fichero) {
        return nullptr;
    }
    // An archive entry's name is root-relative: it is only looked for in the archives again.
    if (!otro->EsDeArchivo() && fichero->Reabrir(otro) == 0) {
        return fichero;
    }
    int entrada = 0;
    // A disk file that could not be reopened is also looked for here under its own name.
    zipdll::Archive* archivo = BuscarEnArchivos(otro->DarNombre(), &entrada);
    if (archivo) {
        fichero->AbrirEnArchivo(archivo, entrada, otro->DarNombre(), otro->DarModo());
        if (!fichero->Posicionar(otro->DarPosicion(), FICHERO_DESDE_INICIO)) {
            return fichero;
        }
    }
    // Deleting the object also closes an entry that was obtained but could not be positioned.
    delete fichero;
    return nullptr;
}

int LeerCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero) {
    cabecera = TCabeceraBloque{};
    if (!fichero) {
        return 1;
    }
    // Kept so that SaltarFinBloque can find the end of the block however much of it has been read.
    cabecera.inicio = fichero->DarPosicion();
    uint8_t bytes[kTamCabeceraBloque];
    if (cabecera.inicio < 0 || fichero->Leer(bytes, 1, sizeof bytes) != sizeof bytes) {
        return 1;
    }
    cabecera.identificador = ValorLE16(bytes);
    cabecera.tamano = ValorLE32(bytes + 2);
    // A size that cannot hold its own header or runs past the file would throw the reader off.
    int64_t tamanoFichero = fichero->DarTamano();
    // The size counts the header too. A block at 100 with size 50 needs a file of at least 150
    // bytes. When the file size is unknown (-1), only the lower limit is checked.
    if (cabecera.tamano < kTamCabeceraBloque ||
        (tamanoFichero >= 0 && cabecera.inicio + int64_t(cabecera.tamano) > tamanoFichero)) {
        return 1;
    }
    return 0;
}

int SaltarFinBloque(const TCabeceraBloque& cabecera, CFichero* fichero) {
    if (!fichero) {
        return 1;
    }
    // Absolute, not relative to the current position, so content left unread is skipped.
    int64_t fin = cabecera.inicio + int64_t(cabecera.tamano);
    return fichero->Posicionar(fin, FICHERO_DESDE_INICIO) ? 1 : 0;
}

int EscribirCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero, uint16_t identificador) {
    if (!fichero) {
        return 1;
    }
    cabecera.inicio = fichero->DarPosicion();
    cabecera.identificador = identificador;
    // The size is not known yet: 0 holds its place in the file until CompletarCabeceraBloque,
    // which needs this same cabecera. LeerCabeceraBloque refuses a block left with size 0.
    cabecera.tamano = 0;
    if (cabecera.inicio < 0) {
        return 1;
    }
    return fichero->EscribirWord(identificador) | fichero->EscribirEntero(0);
}

int CompletarCabeceraBloque(TCabeceraBloque& cabecera, CFichero* fichero) {
    if (!fichero) {
        return 1;
    }
    // The current position is taken as the end of the block, so this must be called right after
    // its content is written.
    int64_t fin = fichero->DarPosicion();
    // Also catches the -1 of a failed position query, and a block too long for the 32-bit size.
    if (fin < cabecera.inicio + int64_t(kTamCabeceraBloque) ||
        fin - cabecera.inicio > int64_t(UINT32_MAX)) {
        return 1;
    }
    cabecera.tamano = uint32_t(fin - cabecera.inicio);
    // The size lies after the 2-byte identifier. For a block from 100 to 150, 50 is written at 102
    // and the position returns to 150, where the next block can start.
    if (fichero->Posicionar(cabecera.inicio + 2, FICHERO_DESDE_INICIO) ||
        fichero->EscribirEntero(int32_t(cabecera.tamano)) != 0 ||
        fichero->Posicionar(fin, FICHERO_DESDE_INICIO)) {
        return 1;
    }
    return 0;
}
