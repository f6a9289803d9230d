// Envio por e-mail do XML da nota de uma venda ao cliente ou ao contador.
#include "pos/EmailXML.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasGerais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"

#include <QFileInfo>

namespace {

// Title of every notice shown by this file.
const QString TituloEmail = QStringLiteral("E-Mail");

// Per-recipient settings. The customer case fills Endereco from the sale's customer, while the
// accountant case supplies it preset. ComPDF decides whether the printed document is attached.
struct TEnvio
{
    QString Endereco;
    QString MensagemSemEndereco;
    QString TituloStatus;
    bool ComPDF = false;
};

// Empty callbacks are allowed, so every notice goes through this check.
void Informar(const TAvisosEmail& Avisos, const QString& Mensagem, const QString& Titulo)
{
    if (Avisos.Informar)
        Avisos.Informar(Mensagem, Titulo);
}

// Envio is taken by value, so the customer's address written into Endereco never touches the
// caller's object.
void EnviarXML(int Venda, TDIDuNFe& NFe, TEnvio Envio, bool DoCliente, const TAvisosEmail& Avisos)
{
    // Without a mail component or host, it returns silently, with no notice to the operator.
    if (!NFe.MAIL() || NFe.MAIL()->Host.trimmed().isEmpty())
        return;
    TConsulta V(*FConexao, QStringLiteral("SELECT * FROM VENDAS WHERE CODIGO = :CODIGO"));
    V.Param("CODIGO", Venda);
    V.Abrir();
    // For the customer, the address comes from the EMAIL field of the sale's ID_CLIENTE and
    // replaces whatever Endereco held.
    if (DoCliente)
        Envio.Endereco =
            GetClienteCampo(V.Campo("ID_CLIENTE").AsInteger(), QStringLiteral("EMAIL"));
    Envio.Endereco = Envio.Endereco.trimmed();
    if (Envio.Endereco.isEmpty()) {
        Informar(Avisos, Envio.MensagemSemEndereco, TituloEmail);
        return;
    }
    const QString Numero = ZerosEsquerda(V.Campo("NUMERO_NOTAFISCAL").AsString().trimmed(), 6);
    const QString Assunto = QStringLiteral("Nota Fiscal Nº: ") + Numero + QStringLiteral(" de ") +
                            FParametros->Empresa.NomeFantasia;
    const QString Corpo =
        QStringLiteral("Segue em anexo o arquivo XML referente à Nota Fiscal de Número ") + Numero;
    const QString Arquivo = V.Campo("NFE_ARQUIVO").AsString().trimmed();
    // The XML path must name an existing regular file. An empty field or a missing file only
    // produces a notice.
    if (Arquivo.isEmpty() || !QFileInfo(Arquivo).isFile()) {
        Informar(Avisos, QStringLiteral("Arquivo XML não foi gerado para enviar por e-mail."),
                 TituloEmail);
        return;
    }
    // The list is cleared before loading, so index 0 on the send line is always this sale's note
    // and not one left from an earlier call.
    NFe.NotasFiscais().Clear();
    NFe.NotasFiscais().LoadFromFile(Arquivo);
    const QString Texto = QStringLiteral("Aguarde.... enviando XML da NF: \"") + Numero +
                          QStringLiteral("\" para o email: \"") + Envio.Endereco +
                          QStringLiteral("\"");
    if (Avisos.Status)
        Avisos.Status(Envio.TituloStatus, Texto, true);
    // The destructor closes the status window however the function leaves, including when
    // EnviarEmail throws, so the window is not left open.
    struct TFecharStatus
    {
        const TAvisosEmail& Avisos;
        const TEnvio& Envio;
        ~TFecharStatus()
        {
            if (Avisos.Status)
                Avisos.Status(Envio.TituloStatus, QString(), false);
        }
    } Fechar{Avisos, Envio};
    NFe.NotasFiscais()[0].EnviarEmail(Envio.Endereco, Assunto, {Corpo}, Envio.ComPDF, {}, {}, {},
                                      true, {});
}

} // namespace

void EnviarXMLCliente(int Venda, TDIDuNFe& NFe, bool Forcar, const TAvisosEmail& Avisos)
{
    // Forcar bypasses the parameter switch but not the host, address and file checks inside
    // EnviarXML.
    if (!FParametros->NFE.EnviarEmail && !Forcar)
        return;
    EnviarXML(Venda, NFe,
              {QString(),
               QStringLiteral("Cliente não tem email cadastrado. \r\n\r\nNão foi possivel enviar "
                              "XML da Nota Fiscal por email."),
               QStringLiteral("Enviando Nota Fiscal por email"), true},
              true, Avisos);
}

void EnviarXMLContador(int Venda, TDIDuNFe& NFe, int SemEfeito, const TAvisosEmail& Avisos)
{
    Q_UNUSED(SemEfeito);
    // Trimmed and upper-cased, so " sim " enables sending to the accountant.
    if (FParametros->NFE.EnviarEmailContador.trimmed().toUpper() != QLatin1String("SIM"))
        return;
    EnviarXML(Venda, NFe,
              {FParametros->NFE.EmailContador,
               QStringLiteral("Email não cadastrado nas configurações. \r\n\r\nNão foi possivel "
                              "enviar XML da Nota Fiscal por email."),
               QStringLiteral("Enviando Nota Fiscal para contabilidade por email"), false},
              false, Avisos);
}
