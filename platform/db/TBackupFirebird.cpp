/*
 * Runs a Firebird backup or restore through the service manager. Servico picks the embedded or TCP
 * service name, and Executar attaches with a user and password block. It then starts the service
 * with the action, database, backup file and verbose flag, and polls the verbose output line by
 * line into the progress handler. Backup and Restaurar differ only in the action tag and, for
 * restore, the create option. Firebird exceptions are rethrown through TFirebird::Erro with a
 * context that names the database.
 */
#include "platform/db/TBackupFirebird.h"

#include "platform/db/EBancoDados.h"
#include "platform/db/TFirebird.h"

using namespace Firebird;

namespace {

/// Dono de um construtor de blocos de parâmetros de serviço.
struct TSpb
{
    IXpbBuilder* B = nullptr;
    // Disposes the builder when the scope ends, including when a builder or attach call throws
    // halfway through Executar.
    ~TSpb()
    {
        if (B)
            B->dispose();
    }
};

} // namespace

QString TBackupFirebird::Servico() const
{
    // Como na conexão: só o servidor vazio é o motor embutido; "localhost" é um servidor.
    if (FServidor.isEmpty())
        return QStringLiteral("service_mgr");
    // For example, server "db1" with the default port gives "db1/3050:service_mgr".
    return QStringLiteral("%1/%2:service_mgr").arg(FServidor).arg(FPorta);
}

void TBackupFirebird::Backup()
{
    Executar(true);
}

void TBackupFirebird::Restaurar()
{
    Executar(false);
}

void TBackupFirebird::Executar(bool EhBackup)
{
    const QString Contexto = EhBackup
                                 ? QStringLiteral("Falha no backup de \"%1\"").arg(FBanco)
                                 : QStringLiteral("Falha na restauração de \"%1\"").arg(FBanco);
    TStatusFb St;
    TSpb Anexar;
    TSpb Iniciar;
    TRefFb<IService> Gerenciador;
    try {
        Anexar.B = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        Anexar.B->insertString(&St, isc_spb_user_name, FUsuario.toUtf8().constData());
        if (!FSenha.isEmpty())
            Anexar.B->insertString(&St, isc_spb_password, FSenha.toUtf8().constData());
        // Marks the strings of this block as UTF-8, matching the toUtf8 conversions used for user,
        // password and file names.
        Anexar.B->insertTag(&St, isc_spb_utf8_filename);
        const QByteArray Nome = Servico().toUtf8();
        Gerenciador.Redefinir(TFirebird::Provedor()->attachServiceManager(
            &St, Nome.constData(), Anexar.B->getBufferLength(&St), Anexar.B->getBuffer(&St)));

        Iniciar.B = TFirebird::Util()->getXpbBuilder(&St, IXpbBuilder::SPB_START, nullptr, 0);
        Iniciar.B->insertTag(&St, EhBackup ? isc_action_svc_backup : isc_action_svc_restore);
        Iniciar.B->insertString(&St, isc_spb_dbname, FBanco.toUtf8().constData());
        Iniciar.B->insertString(&St, isc_spb_bkp_file, FArquivo.toUtf8().constData());
        Iniciar.B->insertTag(&St, isc_spb_verbose);
        if (!EhBackup)
            Iniciar.B->insertInt(&St, isc_spb_options, isc_spb_res_create);
        Gerenciador->start(&St, Iniciar.B->getBufferLength(&St), Iniciar.B->getBuffer(&St));

        // Lê as linhas do modo detalhado até o serviço terminar.
        const unsigned char Pedido[] = {isc_info_svc_line};
        unsigned char Resposta[16384];
        for (;;) {
            // Each query asks for one line of verbose output and blocks until the service has one
            // or has finished.
            Gerenciador->query(&St, 0, nullptr, sizeof(Pedido), Pedido, sizeof(Resposta), Resposta);
            if (Resposta[0] != isc_info_svc_line)
                break;
            // The line length is two little-endian bytes after the tag; bytes 0x10 and 0x01 give
            // 16 + 256 = 272.
            const int Tamanho = Resposta[1] | (Resposta[2] << 8);
            // An empty line means the service has no more output, which ends the loop.
            if (Tamanho == 0)
                break;
            if (FProgresso)
                FProgresso(QString::fromUtf8(reinterpret_cast<const char*>(Resposta + 3),
                                             qMin(Tamanho, int(sizeof(Resposta)) - 3)));
        }
        Gerenciador->detach(&St);
        Gerenciador.Soltar();
    } catch (const FbException& E) {
        throw TFirebird::Erro(E, Contexto);
    }
}
