/*
 * Builds the lists of the program's folders from CaminhoOrvi and DriveOrvi, and creates them on
 * disk. CriarEstruturaPastas walks the fixed, NF-e, NFC-e, SAT and Integrador lists in that order
 * and calls CriarPasta on each entry. Any failure becomes an EConfiguracaoException.
 * InicializarPastas creates the folders only when EstruturaPastasExiste returns false, and it
 * swallows every exception.
 */
#include "core/AppConstantes.h"

#include "platform/util/Caminhos.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each relative path is resolved under CaminhoOrvi, in the order given.
QStringList Caminhos(std::initializer_list<const char*> Relativos)
{
    QStringList Lista;
    for (const char* R : Relativos)
        Lista << CaminhoOrvi(QString::fromUtf8(R));
    return Lista;
}

} // namespace

QStringList PastasFixas()
{
    return {CaminhoOrvi(),           CaminhoOrvi("DB/"),     CaminhoOrvi("Binarios/"),
            CaminhoOrvi("Log/"),     CaminhoOrvi("Anexos/"), CaminhoOrvi("Backup/"),
            CaminhoOrvi("Arquivos/")};
}

QStringList PastasNFe()
{
    return Caminhos({"Schemas/NFe", "NFE/INUTILIZADAS", "NFE/GERADAS", "NFE/EVENTOS", "NFE/SALVAR",
                     "NFE/PDF", "Log/NFe"});
}

QStringList PastasNFCe()
{
    // Uma só grafia da pasta das NFC-e em toda parte: "NFCe".
    return Caminhos({"Schemas/NFe", "NFCe/Inutilizadas", "NFCe/GERADAS", "NFCe/Eventos",
                     "NFCe/Salvar", "NFCe/PDF", "Log/NFCe"});
}

QStringList PastasSAT()
{
    return Caminhos({"SAT/Venda", "SAT/Cancelamento", "SAT/Envio", "SAT/PDF"});
}

QStringList PastasIntegrador()
{
    // "C:\Integrador" fica no próprio drive, fora da pasta do Orvi.
    return {DriveOrvi() + QStringLiteral("/Integrador/Input"),
            DriveOrvi() + QStringLiteral("/Integrador/Output")};
}

// Returns true if the folder already exists. mkpath also creates missing parent folders. A file
// with the same name, or a failed mkpath, throws, so the function never returns false.
bool CriarPasta(const QString& Pasta)
{
    const QFileInfo Info(Pasta);
    if (Info.isDir())
        return true;
    QString Motivo;
    if (Info.exists())
        Motivo = QStringLiteral("já existe um arquivo com esse nome");
    else if (!QDir().mkpath(Pasta))
        Motivo = QStringLiteral("não foi possível criar a pasta");
    if (!Motivo.isEmpty())
        throw EConfiguracaoException(
            QStringLiteral("Erro ao criar diretório \"%1\": %2").arg(Pasta, Motivo).toStdString());
    return true;
}

// Only the root, DB and Binarios folders and Binarios/Orvi.ini are checked. A missing NFe or SAT
// folder alone does not trigger creation.
bool EstruturaPastasExiste()
{
    return QFileInfo(CaminhoOrvi()).isDir() && QFileInfo(CaminhoOrvi("DB")).isDir() &&
           QFileInfo(CaminhoOrvi("Binarios")).isDir() &&
           QFileInfo::exists(CaminhoOrvi("Binarios/Orvi.ini"));
}

bool CriarEstruturaPastas()
{
    // The first std::exception from any folder stops the loop, so later folders are not attempted.
    // Its message is then wrapped in a new EConfiguracaoException.
    try {
        for (const QStringList& Lista :
             {PastasFixas(), PastasNFe(), PastasNFCe(), PastasSAT(), PastasIntegrador()})
            for (const QString& Pasta : Lista)
                CriarPasta(Pasta);
    } catch (const std::exception& E) {
        throw EConfiguracaoException(
            (QStringLiteral("Erro ao criar estrutura de pastas: ") + QString::fromUtf8(E.what()))
                .toStdString());
    }
    return true;
}

void InicializarPastas()
{
    try {
        // Creation is attempted only when the basic structure is missing.
        if (!EstruturaPastasExiste())
            CriarEstruturaPastas();
    } catch (...) {
        // Falhas aqui são ignoradas; a partida do programa as relata ao criar as pastas.
    }
}
